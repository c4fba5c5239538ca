// The fixed-route window and the occupancy points dialog on a real X server
// (Xvfb). The route window shows a route of a copy of the demo from track 1
// by Oost (4) to Noordboog (5): its rows and, as tracks 2 and 3 lead to Oost
// as well, those two as the other blocks it may start from. The points dialog shows its points
// as columns. The screens are kept beside the test program as
// "scherm_dvhe.png" and "scherm_blkbzt.png".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <memory>
#include <string>

#include "../app/demohulp.h"
#include "../app/mdihulp.h"
#include "ansi.h"
#include "berichten.h"
#include "schermhulp.h"
#include "schermtekst.h"
#include "u_f_baov.h"
#include "u_f_blkbzt.h"
#include "u_f_childini.h"
#include "u_f_dvhe.h"
#include "u_f_mdi_centralestappen.h"
#include "u_tabelvensters.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"
#include "veilig.h"

namespace {

class RouteSchermMdi : public u_f_mdi::Tf_mdi {
 public:
  using Tf_mdi::MaakMdiArea;
};

class SchermRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "zonder X-server (xvfb-run) heeft deze test geen zin";
  }
  void TearDown() override {
    LaatOnderhoudBladeren(mdi.get());
    mdi.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_vensterfabriek::WisAlles();
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = naam_;
    u_varia::DemoDatabase = false;
    u_varia::DatabaseGeldig = databaseGeldig_;
  }

  // The demo copied as "Routescherm" with the route "Oost - Noordboog"
  // (rows 4 and 5 from track 1) and opened with its model, no port.
  void OpenMetRoute() {
    ASSERT_NO_FATAL_FAILURE(demo_.Open());
    std::string map;
    ASSERT_NO_FATAL_FAILURE(demo::OpenKopieAls(demo_.Map(), kopie_.Pad() + "databases", "Routescherm", map));
    u_varia::DatabaseGeldig = true;  // the database is open
    u_varfil::LeesAlleFiles();
    u_varfil::TFileDvhe* r = u_varfil::LeesDvhe("", nullptr);
    ASSERT_NE(r, nullptr);
    r->omschrijving = "Oost - Noordboog";
    r->blokidstart = 101;
    u_varfil::TDvreLijst rijen(2);
    rijen[0].BlokID = 104;
    rijen[1].BlokID = 105;
    rijen[1].Rijgedrag = 4;
    rijen[1].StopTijdMin = rijen[1].StopTijdMax = 30;
    r->aantalstappen = 2;
    r->eersteblok = 104;
    r->tweedeblok = 105;
    r->eindstop = true;
    r->editorversie = true;
    u_varfil::SchrijfDvre(r->id, rijen);
    ASSERT_TRUE(u_varfil::SchrijfDvhe(r));
    routeId_ = r->id;
    u_vensterfabriek::WisAlles();
    u_tabelvensters::RegistreerTabelVensters();
    u_f_baov::RegistreerBaanoverzicht();
    mdi = std::make_unique<RouteSchermMdi>();
    mdi->MaakMdiArea();
    mdi->resize(1100, 800);
    mdi->move(0, 0);
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    mdi->show();
  }

  StandaardInstellingen standaard_;
  platform::BerichtVanger vanger_;
  demo::OpenDemo demo_;
  testhulp::TijdelijkeMap kopie_;
  std::unique_ptr<RouteSchermMdi> mdi;
  int32_t routeId_ = 0;
  const std::string basisDir_ = u_varia::BasisDir, naam_ = u_varia::DatabaseNaam;
  const bool databaseGeldig_ = u_varia::DatabaseGeldig;
};

TEST_F(SchermRoutes, TheRouteWindowShowsItsRowsAndTheAlternatives) {
  ASSERT_NO_FATAL_FAILURE(OpenMetRoute());
  mdi->ToonVasteRoute(routeId_);
  auto* w = dynamic_cast<u_f_dvhe::Tf_dvhe*>(mdi->f_dvhe.data());
  ASSERT_NE(w, nullptr) << vanger_.Teksten();
  ASSERT_NE(w->Route(), nullptr);
  ASSERT_EQ(w->Route()->id, routeId_);
  if (QMdiSubWindow* sub = w->SubWindow()) {
    sub->showMaximized();
    mdi->MdiArea->setActiveSubWindow(sub);
  }
  // The alternatives are asked once the window's lists stand.
  ASSERT_TRUE(schermhulp::Pomp([&] {
    return w->isVisible() && w->lst_blokken->isVisible() && w->chk_alternatief->text().size() > 15;
  })) << platform::NaarAnsi(w->chk_alternatief->text());

  // Two rows by block number; the route may start from tracks 2 and 3 too.
  ASSERT_EQ(w->lst_blokken->count(), 2);
  const QString eerste = w->lst_blokken->item(0)->text(), tweede = w->lst_blokken->item(1)->text();
  EXPECT_EQ(eerste.toStdString(), "4");
  EXPECT_EQ(tweede.toStdString(), "5");
  const std::string alternatieven = platform::NaarAnsi(w->chk_alternatief->text());
  ASSERT_EQ(alternatieven.rfind("Alternatieven: ", 0), 0u) << alternatieven;
  EXPECT_NE(alternatieven.find('2'), std::string::npos) << alternatieven;
  EXPECT_NE(alternatieven.find('3'), std::string::npos) << alternatieven;

  // What the screen shows: both rows and the alternatives' caption.
  w->lst_blokken->setCurrentRow(-1);
  schermhulp::Pomp([] { return false; }, 300);
  EXPECT_TRUE(schermhulp::Pomp([&] { return schermtekst::ToontTekst(w->lst_blokken, eerste); }, 5000))
      << eerste.toStdString();
  EXPECT_TRUE(schermtekst::ToontTekst(w->lst_blokken, tweede)) << tweede.toStdString();
  EXPECT_TRUE(schermtekst::ToontTekst(w->chk_alternatief, w->chk_alternatief->text())) << alternatieven;
  EXPECT_TRUE(schermtekst::ToontTekst(w->edi_omschrijving, QStringLiteral("Oost - Noordboog")));
  schermhulp::Bewaar(schermhulp::Beeld(), "scherm_dvhe.png");
}

TEST_F(SchermRoutes, ThePointsDialogShowsAColumnPerPoint) {
  u_f_blkbzt::Tf_blkbzt d(nullptr, {});
  d.LeesPunten("AB\xFF\xFF@121#0#0#0#0|122#1#1#0#0");
  d.ZetTitel(" blok 1");
  d.resize(620, 260);
  d.move(40, 40);
  d.show();
  ASSERT_TRUE(schermhulp::Pomp([&] { return d.isVisible() && d.StringGrid1->isVisible(); }));
  schermhulp::Pomp([] { return false; }, 300);
  ASSERT_EQ(d.StringGrid1->columnCount(), 3);
  QHeaderView* kop = d.StringGrid1->horizontalHeader();
  const QString derde = d.StringGrid1->horizontalHeaderItem(2)->text();
  EXPECT_EQ(derde.toStdString(), "3e punt");
  EXPECT_TRUE(schermhulp::Pomp([&] { return schermtekst::ToontTekst(kop, derde); }, 5000));
  // The points' detectors in the first row of the grid, "Ja" where the
  // second point releases the block before.
  for (int k = 0; k < 2; ++k) {
    QTableWidgetItem* cel = d.StringGrid1->item(0, k);
    ASSERT_NE(cel, nullptr) << k;
    const QRect vak = d.StringGrid1->visualItemRect(cel);
    const QImage scherm = schermhulp::Beeld();
    const QRect opScherm(d.StringGrid1->viewport()->mapToGlobal(vak.topLeft()), vak.size());
    EXPECT_TRUE(schermtekst::StaatIn(scherm.copy(opScherm), cel->text(), d.StringGrid1->font()))
        << cel->text().toStdString();
  }
  EXPECT_EQ(platform::NaarAnsi(d.StringGrid1->item(1, 1)->text()), "Ja");
  EXPECT_TRUE(schermtekst::ToontTekst(d.StringGrid1, QStringLiteral("Ja")));
  schermhulp::Bewaar(schermhulp::Beeld(), "scherm_blkbzt.png");
}

}  // namespace
