// The block editor and the block groups window on a writable copy of the
// demo, through the real main window's menus, with the trains running
// headless afterwards (no port, the clock moved by the test, the simulated
// reports): what is edited and saved is what the trains then do.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../app/demohulp.h"
#include "../app/mdihulp.h"
#include "../app/demorit.h"
#include "../app/demotreinen.h"
#include "ansi.h"
#include "berichten.h"
#include "u_blkvar.h"
#include "u_f_blk1.h"
#include "u_f_blok.h"
#include "u_f_childini.h"
#include "u_f_opst.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_rij.h"
#include "u_rijmodus.h"
#include "u_varfil.h"
#include "u_varrdn_blok.h"
#include "veilig.h"

namespace {

class DemoBlokMdi : public u_f_mdi::Tf_mdi {
 public:
  using Tf_mdi::MaakMdiArea;
};

class BlokkenOpDemo : public demo::RitBasis<DemoBlokMdi> {
 protected:
  void SetUp() override {
    u_f_blok::RegistreerBlokEditor();
    u_varia::BaanOh = 2;  // the layout overview stays while the editor is open
  }
  void TearDown() override {
    LaatOnderhoudBladeren(mdi.get());
    RitBasis::TearDown();
    u_f_blok::Tf_blok::EigenschappenDialoog() = nullptr;
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = naam_;
    u_varia::DemoDatabase = false;
    u_varia::BaanOh = baanOh_;
  }

  // The demo installed, then copied as a database of one's own, "Demokopie",
  // and opened: the demo itself refuses every change.
  void OpenKopie() {
    ASSERT_NO_FATAL_FAILURE(database.Open());
    ASSERT_NO_FATAL_FAILURE(demo::OpenKopieAls(database.Map(), kopie_.Pad() + "databases", "Demokopie", map_));
    u_varfil::LeesAlleFiles();
  }
  // The program started again on the copy: tables read anew, the model
  // built, the trains where the run state puts them, the run on.
  void Herstart() {
    mdi.reset();
    u_varfil::SluitAlleFiles();
    u_varfil::LeesAlleFiles();
    vanger.berichten.clear();
    std::vector<std::pair<u_lok::TLokRij*, u_varrdn::TBlok*>> geplaatst;
    ASSERT_NO_FATAL_FAILURE(demo::LaadEnZetAan(mdi, vanger, geplaatst));
    for (auto [rij, blok] : geplaatst) vorige_[rij] = blok->Nummer;
  }
  void StartAutomatisch() {
    mdi->SoortRijdenClick(mdi->mr_automatisch);
    ASSERT_TRUE(mdi->Rijmodus().IsGeheelAutomatisch());
    for (u_lok::TLokRij* r : mdi->LokRijen)
      if (r->HuidigBlok) ASSERT_TRUE(u_lok::StartAutomatischRijden(r, 0, 0, "")) << vanger.Teksten();
  }
  // The block a train entered after each block it left, and the points
  // put by hand at the start let go once a train has moved on.
  std::map<u_lok::TLokRij*, int> vorige_;
  std::vector<std::pair<int, int>> overgangen_;
  std::set<u_lok::TLokRij*> vertrokken_;
  void NaCyclus() override {
    for (u_lok::TLokRij* r : mdi->LokRijen) {
      if (!r->HuidigBlok) continue;
      int& van = vorige_[r];
      const int naar = r->HuidigBlok->Nummer;
      if (van == naar) continue;
      if (!vertrokken_.count(r)) {
        for (int p : demo::Punten(van)) mdi->GeefBezet(p)->ZetBezet(false);
        vertrokken_.insert(r);
      }
      overgangen_.emplace_back(van, naar);
      van = naar;
    }
  }
  std::string Toestand() {
    std::string t;
    for (u_lok::TLokRij* a : mdi->LokRijen) {
      auto nr = [](const u_varrdn::TBlok* b) { return b ? std::to_string(b->Nummer) : std::string("-"); };
      t += a->Naam + ": blok " + nr(a->HuidigBlok) + ", volgend " + nr(a->VolgendBlok) + ", stap " +
           std::to_string(a->Stap) + ", wacht \"" + a->WachtReden + "\"\n";
    }
    return t + "overgangen " + ::testing::PrintToString(overgangen_) + "\n" + vanger.Teksten();
  }
  template <class W>
  W* Kind() {
    for (QMdiSubWindow* s : mdi->MdiArea->subWindowList())
      if (auto* w = dynamic_cast<W*>(s->widget())) return w;
    return nullptr;
  }

  testhulp::TijdelijkeMap kopie_;
  std::string map_;
  const std::string basisDir_ = u_varia::BasisDir, naam_ = u_varia::DatabaseNaam;
  const uint8_t baanOh_ = u_varia::BaanOh;
};

TEST_F(BlokkenOpDemo, WestLeadingOnlyToTrackThreeSendsEveryTrainThere) {
  ASSERT_NO_FATAL_FAILURE(OpenKopie());
  mdi = std::make_unique<DemoBlokMdi>();
  mdi->BaanGeladen = true;  // the database is open
  mdi->MaakMdiArea();
  mdi->show();
  // "&Blokken" opens the editor.
  ASSERT_EQ(mdi->mo_blok->text().toStdString(), "&Blokken");
  mdi->mo_blok->trigger();
  u_f_blok::Tf_blok* e = u_f_blok::ZoekBlokEditor(*mdi);
  ASSERT_NE(e, nullptr) << vanger.Teksten();
  u_blkvar::TBlokOH* west = e->ZoekBlok(demo::Id(6));
  ASSERT_NE(west, nullptr);
  // West's properties: from Noordboog (5) it leads to tracks 1, 2 and 3;
  // 1 and 2 are unticked, OK.
  std::vector<int> aangeboden, aan;
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<u_f_blk1::Tf_blk1*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->UitTabs.size(), 1u);
    for (size_t i = 0; i < d->Rijen.size(); ++i) {
      const int nummer = d->UitTabs[0].Items[i].Nummer;
      aangeboden.push_back(nummer);
      if (nummer == 1 || nummer == 2) d->Rijen[i]->setChecked(false);
      if (d->Rijen[i]->isChecked()) aan.push_back(nummer);
    }
    d->but_oke->click();
  });
  west->ToonEigenschappen();
  EXPECT_EQ(aangeboden, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(aan, (std::vector<int>{3}));
  // Saved from the toolbar while the editor is the active window.
  ASSERT_TRUE(mdi->tbb_savebl && mdi->tbb_savebl->isEnabled());
  mdi->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(e->Kader()));
  ASSERT_EQ(mdi->MdiArea->activeSubWindow(), e->Kader());
  // The blocks' possible entry blocks as the demo ships them.
  auto binnenkomsten = [] {
    std::vector<std::string> uit;
    for (int i = 0; i < u_varfil::LijstBlav->Count(); ++i)
      uit.push_back(std::to_string(u_varfil::LijstBlav->Records(i)->id) + ":" + u_varfil::LijstBlav->Records(i)->BlokTekst);
    return uit;
  };
  const std::vector<std::string> geleverd = binnenkomsten();
  ASSERT_EQ(geleverd.size(), 12u);
  mdi->tbb_savebl->trigger();
  EXPECT_FALSE(mdi->tbb_savebl->isEnabled()) << vanger.Teksten();
  // The editor writes them as the demo has them: what leads into each block.
  EXPECT_EQ(binnenkomsten(), geleverd);
  EXPECT_EQ(u_varfil::ZoekRecord(demo::Id(4), u_varfil::LijstBlav)->BlokTekst, "101,102,103");
  // West's exit lines in the file: only track 3 is left.
  std::vector<int> uitWest;
  for (const std::string& regel : platform::Splits(platform::LeesBestand(map_ + "Blok.dba").value_or(""), '\n')) {
    const std::vector<std::string> v = platform::Splits(regel, '\t');
    if (v.size() > 3 && v[0] == "BLRI" && v[3] == std::to_string(demo::Id(6))) uitWest.push_back(std::stoi(v[1]));
  }
  EXPECT_EQ(uitWest, (std::vector<int>{demo::Id(3)}));
  // The editor closes without asking to write (everything is); with the
  // layout overview kept open meanwhile, the main window offers to rebuild
  // it: No, the program is started again below instead.
  QPointer<u_f_blok::Tf_blok> open(e);
  vanger.berichten.clear();
  vanger.antwoorden.push_back(platform::mrNo);
  e->Kader()->close();
  EXPECT_TRUE(PompTot([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !open;
  }));
  ASSERT_EQ(vanger.berichten.size(), 2u) << vanger.Teksten();
  EXPECT_EQ(vanger.berichten[0].tekst, "Baanoverzicht nu opnieuw opbouwen ?");
  EXPECT_EQ(vanger.berichten[1].tekst, "Nu kan vanuit het menu 'algemeen' het baanoverzicht worden opgebouwd!");

  // Started again, the trains run: whoever leaves West goes to track 3.
  ASSERT_NO_FATAL_FAILURE(Herstart());
  ASSERT_NO_FATAL_FAILURE(StartAutomatisch());
  auto uitWestNaar = [&] {
    std::vector<int> naar;
    for (auto [van, n] : overgangen_)
      if (van == 6) naar.push_back(n);
    return naar;
  };
  EXPECT_TRUE(RijdTot([&] { return uitWestNaar().size() >= 3; }, 3 * kMaxCycli)) << Toestand();
  for (int n : uitWestNaar()) EXPECT_EQ(n, 3) << Toestand();
}

TEST_F(BlokkenOpDemo, AGroupMinimumOfTwoKeepsALoneTrainWaiting) {
  ASSERT_NO_FATAL_FAILURE(OpenKopie());
  // One train on the layout: the run state keeps only the first, on track 1.
  std::string stand;
  for (const std::string& regel : platform::Splits(platform::LeesBestand(map_ + "save.txt").value_or(""), '\n'))
    if (regel.rfind("DATE", 0) == 0 || regel.rfind("LSAV\t1\t", 0) == 0) stand += regel + "\n";
  ASSERT_NE(stand.find("LSAV\t1\t106\t101\t"), std::string::npos) << stand;
  ASSERT_TRUE(platform::SchrijfBestandVeilig(map_ + "save.txt", stand));
  ASSERT_NO_FATAL_FAILURE(Herstart());
  mdi->ma_centrale->setChecked(true);  // communication on
  // "Blok&groepen": "Station" gets "Bezetting minimaal" 2.
  ASSERT_EQ(mdi->mo_opst->text().toStdString(), "Blok&groepen");
  mdi->mo_opst->trigger();
  auto* g = Kind<u_f_opst::Tf_opst>();
  ASSERT_NE(g, nullptr) << vanger.Teksten();
  const u_varfil::TFileOpst* station = nullptr;
  for (int i = 0; i < u_varfil::LijstOpst->Count(); ++i)
    if (u_varfil::LijstOpst->Records(i)->omschrijving == "Station") station = u_varfil::LijstOpst->Records(i);
  ASSERT_NE(station, nullptr);
  const int32_t groepId = station->id;
  g->ZoekRecord(groepId);
  g->ZetStatus(u_f_childini::kStatusWijzigen);
  ASSERT_EQ(g->Status, u_f_childini::kStatusWijzigen) << vanger.Teksten();
  ASSERT_TRUE(g->spn_minbzt->isEnabled());
  g->spn_minbzt->setValue(2);
  g->ZetStatus(u_f_childini::kStatusVerwerken);
  ASSERT_EQ(g->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
  mdi->ma_centrale->setChecked(false);
  // The trains leave the station until one stands there alone; it waits.
  ASSERT_NO_FATAL_FAILURE(StartAutomatisch());
  u_lok::TLokRij* alleen = nullptr;
  const bool gezien = RijdTot([&] {
    std::vector<u_lok::TLokRij*> inStation;
    for (u_lok::TLokRij* r : mdi->LokRijen)
      if (r->HuidigBlok && r->HuidigBlok->Nummer <= 3 && r->Stap == 0 && !r->VolgendBlok) inStation.push_back(r);
    int bezet = 0;
    for (int n : {1, 2, 3}) bezet += Blok(n)->Lok != nullptr;
    if (inStation.size() != 1 || bezet != 1) return false;
    alleen = inStation.front();
    return alleen->WachtReden == "Blokgroep: te weinig sporen bezet";
  });
  EXPECT_TRUE(gezien) << Toestand();
  // And the value survives a new start.
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  const u_varfil::TFileOpst* terug = u_varfil::ZoekRecord(groepId, u_varfil::LijstOpst);
  ASSERT_NE(terug, nullptr);
  EXPECT_EQ(terug->minbzt, 2);
}

}  // namespace
