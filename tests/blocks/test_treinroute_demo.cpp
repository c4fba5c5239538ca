// A fixed train route on a copy of the demo under a name of its own, worked
// only through the windows a user has: the live diagram's block menu, the
// driving window's popups and drags from the diagram. The copy holds one
// fixed route, "Buitenom" (from track 1 round the outer track to block 6).
// Opened from Arend's driving window, a row for track 1 is dragged onto it,
// made a stop row, and turnout 6 as the diagram shows it is dragged onto the
// stop as its action; saved, closed, opened again and ticked, Arend follows
// the route round, stops on track 1 and sets the turnout. A running-on
// correction of track 1 and the waiting times of the pair "Reizigers" / "Station" reach
// the running model, and the priority window puts the locomotives in a new
// order. The program started again reads every change back from the files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../app/demohulp.h"
#include "../app/mdihulp.h"
#include "../app/demorit.h"
#include "../app/demotreinen.h"
#include "U_basis.h"
#include "u_rijmodus.h"
#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_baov.h"
#include "u_f_blav.h"
#include "u_f_bttt.h"
#include "u_f_childini.h"
#include "u_f_dvh1.h"
#include "u_f_dvhe.h"
#include "u_f_lory.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_volg.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_rij.h"
#include "u_lok_vasteroute.h"
#include "u_sleep.h"
#include "u_tabelvensters.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_blokbeeld.h"
#include "u_vensterfabriek.h"
#include "veilig.h"

namespace {

namespace ci = u_f_childini;

class RouteDemoMdi : public u_f_mdi::Tf_mdi {
 public:
  using Tf_mdi::MaakMdiArea;
};

// Blocks 1, 4, 5 and 6 of the demo; its turnout 6 lies off the route.
constexpr int kWissel = 6;

class TreinrouteOpDemo : public demo::RitBasis<RouteDemoMdi> {
 protected:
  void SetUp() override {
    u_vensterfabriek::WisAlles();
    u_tabelvensters::RegistreerTabelVensters();
    u_f_lory::RegistreerRijwindow();
    u_varia::BaanOh = 1;
  }
  void TearDown() override {
    LaatOnderhoudBladeren(mdi.get());
    RitBasis::TearDown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    u_vensterfabriek::WisAlles();
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = naam_;
    u_varia::DemoDatabase = false;
    u_varia::BaanOh = baanOh_;
    u_varia::DatabaseGeldig = databaseGeldig_;
  }

  // The demo installed, copied as "Proefbaan" and opened, with its one
  // fixed route written by the program's own writers.
  void OpenKopie() {
    ASSERT_NO_FATAL_FAILURE(database.Open());
    ASSERT_NO_FATAL_FAILURE(demo::OpenKopieAls(database.Map(), kopie_.Pad() + "databases", "Proefbaan", map_));
    // One train on the layout: the run state keeps only Arend, on track 1.
    std::string stand;
    for (const std::string& regel : platform::Splits(Bestand("save.txt"), '\n'))
      if (regel.rfind("DATE", 0) == 0 || regel.rfind("LSAV\t1\t", 0) == 0) stand += regel + "\n";
    ASSERT_NE(stand.find("LSAV\t1\t106\t101\t"), std::string::npos) << stand;
    ASSERT_TRUE(platform::SchrijfBestandVeilig(map_ + "save.txt", stand));
    u_varia::DatabaseGeldig = true;  // the database is open
    u_varfil::LeesAlleFiles();
    // The demo's blocks name the blocks a train can enter them from, as the
    // block editor writes them: the running-on corrections need them.
    const u_varfil::TFileBlav* spoor1 = u_varfil::ZoekRecord(demo::Id(1), u_varfil::LijstBlav);
    ASSERT_NE(spoor1, nullptr);
    ASSERT_EQ(spoor1->BlokTekst, std::to_string(demo::Id(6)));
    // "Buitenom": from track 1 by 4 and 5 to 6, running on automatically.
    u_varfil::TFileDvhe* r = u_varfil::LeesDvhe("", nullptr);
    ASSERT_NE(r, nullptr);
    r->omschrijving = "Buitenom";
    r->blokidstart = demo::Id(1);
    u_varfil::TDvreLijst rijen;
    for (int n : {4, 5, 6}) {
      u_varfil::TFileDvre rij;
      rij.BlokID = demo::Id(n);
      rijen.push_back(rij);
    }
    r->aantalstappen = 3;
    r->eersteblok = demo::Id(4);
    r->tweedeblok = demo::Id(5);
    r->editorversie = true;
    u_varfil::SchrijfDvre(r->id, rijen);
    ASSERT_TRUE(u_varfil::SchrijfDvhe(r));
    routeId_ = r->id;
    u_varfil::SluitAlleFiles();
  }

  // The program started on the copy: tables read, the main window with its
  // diagram, the trains where the run state puts them, the run on.
  void Start() {
    mdi.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    u_varfil::SluitAlleFiles();
    u_varfil::LeesAlleFiles();
    vanger.berichten.clear();
    u_f_baov::RegistreerBaanoverzicht();
    mdi = std::make_unique<RouteDemoMdi>();
    mdi->MaakMdiArea();
    mdi->resize(1200, 900);
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    ASSERT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
    std::vector<std::pair<u_lok::TLokRij*, u_varrdn::TBlok*>> geplaatst;
    ASSERT_NO_FATAL_FAILURE(demo::PlaatsTreinen(*mdi, geplaatst));
    mdi->CommGereed = true;
    mdi->IsNT = false;
    mdi->EventsVanaf = 0;
    mdi->show();
    vorige_.clear();
    for (auto [rij, blok] : geplaatst) vorige_[rij] = blok->Nummer;
  }

  u_f_baov::Tf_baov* Diagram() { return dynamic_cast<u_f_baov::Tf_baov*>(mdi->Baanoverzicht.get()); }

  // An item of the diagram's block menu on block Nummer.
  void BlokMenu(int Nummer, QAction* u_f_baov::Tf_baov::TBlokMenuItems::*Item) {
    u_f_baov::Tf_baov* d = Diagram();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->pop_blokkenPopup(Blok(Nummer)));
    QAction* a = d->BlokItems.*Item;
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled()) << platform::NaarAnsi(a->text());
    a->trigger();
  }

  u_f_lory::Tf_lory* RijwindowVan(u_lok::TLokRij* Lok) {
    for (u_f_mdi::TRijwindow* r : mdi->Rijwindows)
      if (auto* l = dynamic_cast<u_f_lory::Tf_lory*>(r); l && l->Lok == Lok) return l;
    return nullptr;
  }

  // The driving window's popup on the fixed routes, "Onderhouden vaste
  // treinroute" on route Id.
  void OnderhoudVasteRoute(u_f_lory::Tf_lory& L, int32_t Id) {
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < L.chk_vdienst->count(); ++i)
      if (L.chk_vdienst->item(i)->data(Qt::UserRole).toInt() == Id) item = L.chk_vdienst->item(i);
    ASSERT_NE(item, nullptr);
    L.chk_vdienst->setCurrentItem(item);
    Q_EMIT L.chk_vdienst->customContextMenuRequested(L.chk_vdienst->visualItemRect(item).center());
    ASSERT_TRUE(L.mb_onderhoudendvhe->isEnabled());
    ASSERT_TRUE(L.mb_onderhoudendvhe->isVisible());
    L.pop_dvhedienst->hide();
    L.mb_onderhoudendvhe->trigger();
  }

  // What a drag started in the diagram carries: the mouse pressed and moved
  // (Shift-pressed for an element) on Bron; the drag runs at once without a
  // window system and leaves its data until it is deleted.
  static std::unique_ptr<QMimeData> SleepUitDiagram(QWidget* Bron, bool Element) {
    if (Element) {
      QTest::mousePress(Bron, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
      QTest::mouseRelease(Bron, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
    } else {
      QTest::mousePress(Bron, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
      QMouseEvent beweeg(QEvent::MouseMove, QPointF(40, 2), QPointF(Bron->mapToGlobal(QPoint(40, 2))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(Bron, &beweeg);
      QTest::mouseRelease(Bron, Qt::LeftButton, Qt::NoModifier, QPoint(40, 2));
    }
    const auto sleep = Bron->findChildren<QDrag*>();
    if (sleep.isEmpty() || !sleep.back()->mimeData()) return nullptr;
    auto kopie = std::make_unique<QMimeData>();
    for (const QString& f : sleep.back()->mimeData()->formats()) kopie->setData(f, sleep.back()->mimeData()->data(f));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return kopie;
  }
  // Enter and drop on Doel as Qt delivers them; whether the target took it.
  static bool LaatVallen(QWidget* Doel, const QMimeData* Data) {
    if (!Data) return false;
    QDragEnterEvent binnen(QPoint(5, 5), Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
    binnen.ignore();
    QCoreApplication::sendEvent(Doel, &binnen);
    QDropEvent los(QPointF(5, 5), Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
    los.ignore();
    QCoreApplication::sendEvent(Doel, &los);
    return binnen.isAccepted() && los.isAccepted();
  }

  // Answers the next modal dialog of kind D with Vul (which presses its OK).
  template <class D>
  void BeantwoordDialoog(std::function<void(D&)> Vul) {
    QTimer::singleShot(0, [Vul] {
      auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      Vul(*d);
    });
  }
  static QPushButton* Knop(QWidget& W, const char* Tekst) {
    for (QPushButton* b : W.findChildren<QPushButton*>())
      if (platform::NaarAnsi(b->text()) == Tekst) return b;
    return nullptr;
  }

  std::vector<int> Blokken(const u_f_dvhe::Tf_dvhe& W) const {
    std::vector<int> uit;
    for (const auto& r : W.Rijen) uit.push_back(r.BlokID - 100);
    return uit;
  }
  std::string Bestand(const std::string& Naam) const { return platform::LeesBestand(map_ + Naam).value_or(""); }
  // The lines of a table file that start with Begin.
  std::vector<std::string> Regels(const std::string& Naam, const std::string& Begin) const {
    std::vector<std::string> uit;
    for (const std::string& r : platform::Splits(Bestand(Naam), '\n'))
      if (r.rfind(Begin, 0) == 0) uit.push_back(r);
    return uit;
  }

  // The blocks a train entered after each block it left, and the points
  // put by hand at the start let go once the train has moved on.
  std::map<u_lok::TLokRij*, int> vorige_;
  std::vector<std::pair<int, int>> overgangen_;
  std::set<u_lok::TLokRij*> vertrokken_;
  void NaCyclus() override {
    for (u_lok::TLokRij* r : mdi->LokRijen) {
      if (!r->HuidigBlok) continue;
      int& van = vorige_[r];
      const int naar = r->HuidigBlok->Nummer;
      if (van == naar) continue;
      if (vertrokken_.insert(r).second)
        for (int p : demo::Punten(van)) mdi->GeefBezet(p)->ZetBezet(false);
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

  testhulp::TijdelijkeMap kopie_;
  std::string map_;
  int32_t routeId_ = 0;
  const std::string basisDir_ = u_varia::BasisDir, naam_ = u_varia::DatabaseNaam;
  const uint8_t baanOh_ = u_varia::BaanOh;
  const bool databaseGeldig_ = u_varia::DatabaseGeldig;
};

TEST_F(TreinrouteOpDemo, ARouteBuiltFromTheDrivingWindowIsFollowedAndTheTablesReachTheRun) {
  ASSERT_NO_FATAL_FAILURE(OpenKopie());
  ASSERT_NO_FATAL_FAILURE(Start());
  u_f_baov::Tf_baov* diagram = Diagram();
  ASSERT_NE(diagram, nullptr);
  u_lok::TLokRij* arend = Lok("Arend");
  ASSERT_NE(arend, nullptr);
  ASSERT_EQ(arend->HuidigBlok, Blok(1));

  // 1. Arend's driving window from the block menu of track 1.
  ASSERT_NO_FATAL_FAILURE(BlokMenu(1, &u_f_baov::Tf_baov::TBlokMenuItems::ToonLok));
  QPointer<u_f_lory::Tf_lory> lory = RijwindowVan(arend);
  ASSERT_TRUE(lory);
  lory->pag_divers->setCurrentWidget(lory->tab_rijgedrag);
  lory->rbt_vast->setChecked(true);
  ASSERT_EQ(lory->chk_vdienst->count(), 1);
  EXPECT_EQ(platform::NaarAnsi(lory->chk_vdienst->item(0)->text()), "Buitenom");

  // 2. Its popup opens the route window on the route.
  ASSERT_NO_FATAL_FAILURE(OnderhoudVasteRoute(*lory, routeId_));
  QPointer<u_f_dvhe::Tf_dvhe> w = dynamic_cast<u_f_dvhe::Tf_dvhe*>(mdi->f_dvhe.data());
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->Getoond);
  ASSERT_NE(w->Route(), nullptr);
  EXPECT_EQ(w->Route()->id, routeId_);
  EXPECT_EQ(Blokken(*w), (std::vector<int>{4, 5, 6}));
  // Tracks 2 and 3 lead to Oost as well: the route may start from them too
  // (asked once the window's lists stand).
  QCoreApplication::processEvents();
  EXPECT_EQ(platform::NaarAnsi(w->chk_alternatief->text()), "Alternatieven: 2,3");
  // Opened for editing.
  ASSERT_EQ(w->Status, ci::kStatusWijzigen) << vanger.Teksten();

  // 3. Track 1 dragged from the diagram onto the rows.
  ASSERT_TRUE(Blok(1)->Paneel);
  auto blokSleep = SleepUitDiagram(Blok(1)->Paneel, false);
  ASSERT_TRUE(blokSleep);
  EXPECT_EQ(u_sleep::LeesMime(blokSleep.get()).Bron, u_sleep::TSleepBron::Blok);
  EXPECT_TRUE(LaatVallen(w->lst_blokken->viewport(), blokSleep.get()));
  ASSERT_EQ(Blokken(*w), (std::vector<int>{4, 5, 6, 1}));

  // 4. The new row stops: departure on time only, five minutes.
  w->rbt_blok->setChecked(true);
  w->lst_blokken->setCurrentRow(3);
  w->lst_blokkenClick();
  BeantwoordDialoog<u_f_dvh1::Tf_dvh1>([](u_f_dvh1::Tf_dvh1& d) {
    EXPECT_EQ(d.cmb_bloknr->currentText().toStdString(), "1");
    d.cmb_rijgedrag->setCurrentIndex(4);  // "Stoppen; vertrek alleen op basis van tijd"
    d.spn_max->setValue(300);
    d.spn_min->setValue(300);
    d.but_oke->click();
  });
  w->but_wijzigClick();
  ASSERT_EQ(w->Rijen.size(), 4u);
  EXPECT_EQ(w->Rijen[3].Rijgedrag, 2) << vanger.Teksten();  // stored as code 2
  EXPECT_EQ(w->Rijen[3].StopTijdMin, 300);
  EXPECT_EQ(w->Rijen[3].StopTijdMax, 300);

  // 5. Turnout 6 set diverging on the diagram, dragged onto the stop row's
  // actions ("Gestopt"), and set straight again.
  Wissels::TWissel* wissel = mdi->Model().ZoekWissel(kWissel);
  ASSERT_NE(wissel, nullptr);
  ASSERT_EQ(wissel->GeefStand(), 0);
  QTest::mouseClick(wissel, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  ASSERT_EQ(wissel->GeefStand(), 1) << vanger.Teksten();
  auto wisselSleep = SleepUitDiagram(wissel, true);
  ASSERT_TRUE(wisselSleep);
  EXPECT_EQ(u_sleep::LeesMime(wisselSleep.get()).Bron, u_sleep::TSleepBron::Wissel);
  BeantwoordDialoog<u_f_dvhe::Tf_dvh3>([](u_f_dvhe::Tf_dvh3& d) {
    d.rbt_moment[1]->setChecked(true);  // "Gestopt"
    EXPECT_TRUE(d.rbt_zetten->isChecked());
    Knop(d, "OK")->click();
  });
  EXPECT_TRUE(LaatVallen(w->lst_schakel->viewport(), wisselSleep.get()));
  EXPECT_EQ(w->Rijen[3].Schakelacties, "S" + std::to_string(kWissel) + ",W1,0,");
  ASSERT_EQ(w->lst_schakel->count(), 1);
  QTest::mouseClick(wissel, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  ASSERT_EQ(wissel->GeefStand(), 0);

  // 6. Saved, closed and opened again from the driving window.
  vanger.berichten.clear();
  w->ZetStatus(ci::kStatusVerwerken);
  ASSERT_EQ(w->Status, ci::kStatusBladeren) << vanger.Teksten();
  w->Kader()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NO_FATAL_FAILURE(OnderhoudVasteRoute(*lory, routeId_));
  w = dynamic_cast<u_f_dvhe::Tf_dvhe*>(mdi->f_dvhe.data());
  ASSERT_TRUE(w);
  EXPECT_EQ(Blokken(*w), (std::vector<int>{4, 5, 6, 1}));
  EXPECT_EQ(w->Route()->aantalstappen, 4);
  EXPECT_TRUE(w->Route()->eindstop);
  // The popup opens the route for editing: nothing changed, "Annuleren".
  EXPECT_EQ(w->Status, ci::kStatusWijzigen);
  w->ZetStatus(ci::kStatusAnnuleren);
  ASSERT_EQ(w->Status, ci::kStatusBladeren);
  vanger.berichten.clear();
  w->Kader()->close();
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // 7. Ticked on "Rijgedrag"; the run automatic, Arend running on as its
  // run state left it (come from block 6, the driving window offers no start).
  ASSERT_TRUE(lory);
  QListWidgetItem* vink = lory->chk_vdienst->item(0);
  ASSERT_NE(vink, nullptr);
  vink->setCheckState(Qt::Checked);
  ASSERT_EQ(arend->VasteRoutes.size(), 1u) << vanger.Teksten();
  mdi->SoortRijdenClick(mdi->mr_automatisch);
  ASSERT_TRUE(mdi->Rijmodus().IsGeheelAutomatisch());
  EXPECT_FALSE(lory->but_startautom->isEnabled());
  ASSERT_TRUE(u_lok::StartAutomatischRijden(arend, 0, 0, "")) << vanger.Teksten();

  // 8. It runs the route, stops on track 1 and sets the turnout.
  const bool gestopt = RijdTot([&] {
    return overgangen_.size() >= 4 && arend->HuidigBlok == Blok(1) && !arend->VolgendBlok && u_lok::StaatStil(*arend) &&
           wissel->GeefStand() == 1;
  });
  ASSERT_TRUE(gestopt) << Toestand();
  EXPECT_EQ(overgangen_, (std::vector<std::pair<int, int>>{{1, 4}, {4, 5}, {5, 6}, {6, 1}})) << Toestand();
  // It keeps standing for its stop time.
  for (int i = 0; i < 200; ++i) Cyclus();
  EXPECT_EQ(arend->HuidigBlok, Blok(1)) << Toestand();
  EXPECT_TRUE(u_lok::StaatStil(*arend)) << Toestand();

  // 9. A running-on correction for Arend on track 1 from the block menu.
  vanger.antwoorden.push_back(platform::mrOk);
  ASSERT_NO_FATAL_FAILURE(BlokMenu(1, &u_f_baov::Tf_baov::TBlokMenuItems::AanvullingDoor));
  QPointer<u_f_blav::Tf_blav> blav = dynamic_cast<u_f_blav::Tf_blav*>(mdi->f_blav.data());
  ASSERT_TRUE(blav) << vanger.Teksten();
  ASSERT_NE(blav->Blav(), nullptr);
  EXPECT_EQ(blav->Blav()->id, demo::Id(1));
  EXPECT_EQ(blav->PageControl1->currentWidget(), blav->tab_doorrijden);
  EXPECT_EQ(blav->cmb_loko->currentText().toStdString(), "Arend");
  ASSERT_EQ(blav->Status, ci::kStatusWijzigen) << vanger.Teksten();
  ASSERT_EQ(blav->lst_blokcorr->currentRow(), 1);
  EXPECT_EQ(blav->lst_blokcorr->currentItem()->text().toStdString(), "Uit blok 6: ");
  ASSERT_TRUE(blav->spn_cmvooruit->isEnabled());
  blav->spn_cmvooruit->setValue(3.5);
  blav->spn_secvooruit->setValue(2);
  blav->mem_info->setPlainText("Perron 1");
  vanger.berichten.clear();
  blav->ZetStatus(ci::kStatusVerwerken);
  ASSERT_EQ(blav->Status, ci::kStatusBladeren) << vanger.Teksten();
  {
    double cm = 0;
    uint8_t sec = 0;
    std::string tekst;
    Blok(1)->GeefDoorrijAfstand(cm, arend->LokId, tekst, Blok(6), true, arend->TreintypeId);
    Blok(1)->GeefDoorrijTijd(sec, arend->LokId, tekst, Blok(6), true, arend->TreintypeId);
    EXPECT_DOUBLE_EQ(cm, 35);
    EXPECT_EQ(sec, 2);
  }

  // 10. The waiting times of "Reizigers" on a "Station" block, from the block menu.
  ASSERT_NO_FATAL_FAILURE(BlokMenu(1, &u_f_baov::Tf_baov::TBlokMenuItems::TreintypeBloktype));
  QPointer<u_f_bttt::Tf_bttt> bttt = dynamic_cast<u_f_bttt::Tf_bttt*>(mdi->f_bttt.data());
  ASSERT_TRUE(bttt) << vanger.Teksten();
  // The pair's key: block type, then train type.
  EXPECT_EQ(bttt->PaarSleutel,
            std::to_string(Blok(1)->BlokType->id) + "|" + std::to_string(arend->TreintypeId));
  EXPECT_NE(u_lok::BepaalStopParameters(*arend, Blok(1), 1), 21);
  bttt->ZetStatus(ci::kStatusWijzigen);
  bttt->spe_wtmin->setValue(21);
  bttt->spe_wtmax->setValue(42);
  vanger.berichten.clear();
  bttt->ZetStatus(ci::kStatusVerwerken);
  ASSERT_EQ(bttt->Status, ci::kStatusBladeren) << vanger.Teksten();
  bttt->Kader()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(u_lok::BepaalStopParameters(*arend, Blok(1), 1), 21);
  EXPECT_EQ(u_lok::BepaalStopParameters(*arend, Blok(1), 2), 42);

  // 11. The priority window: the first locomotive goes last.
  std::vector<u_lok::TLokRij*> volgorde = mdi->LokRijen;
  ASSERT_EQ(volgorde.size(), 3u);
  mdi->mr_volg->trigger();
  u_f_volg::Tf_volg* volg = nullptr;
  for (QMdiSubWindow* s : mdi->MdiArea->subWindowList())
    if (auto* v = dynamic_cast<u_f_volg::Tf_volg*>(s->widget())) volg = v;
  ASSERT_NE(volg, nullptr) << vanger.Teksten();
  ASSERT_EQ(volg->lst_lokos->count(), 3);
  volg->Verplaats(volg->lst_lokos, 0, 2);
  ASSERT_TRUE(volg->but_oke->isEnabled());
  volg->but_oke->click();
  EXPECT_EQ(mdi->LokRijen, (std::vector<u_lok::TLokRij*>{volgorde[1], volgorde[2], volgorde[0]}));

  // 12. Closed and read again: the files hold every change.
  const int32_t typeId = arend->TreintypeId, bloktypeId = Blok(1)->BlokType->id, lokId = arend->LokId;
  arend = nullptr;
  mdi.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  const u_varfil::TFileDvhe* route = u_varfil::ZoekRecord(routeId_, u_varfil::LijstDvhe);
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->aantalstappen, 4);
  EXPECT_EQ(route->tweedeblok, demo::Id(5));
  EXPECT_TRUE(route->eindstop);
  EXPECT_EQ(Regels("zord.dba", "DVHE" + std::to_string(routeId_) + "\t").size(), 1u);
  u_varfil::TDvreLijst rijen;
  u_varfil::LeesDvre(routeId_, &rijen);
  ASSERT_EQ(rijen.size(), 4u);
  EXPECT_EQ(rijen[3].BlokID, demo::Id(1));
  EXPECT_EQ(rijen[3].Rijgedrag, 2);
  EXPECT_EQ(rijen[3].StopTijdMax, 300);
  EXPECT_EQ(rijen[3].Schakelacties, "S" + std::to_string(kWissel) + ",W1,0,");
  EXPECT_NE(Bestand("dvre.dba").find(std::to_string(routeId_)), std::string::npos);
  const u_varfil::TFileBlav* blok1 = u_varfil::ZoekRecord(demo::Id(1), u_varfil::LijstBlav);
  ASSERT_NE(blok1, nullptr);
  const std::string correctie = "L" + std::to_string(lokId) + "*" + std::to_string(demo::Id(6)) + "|35|35|2|2|";
  EXPECT_EQ(blok1->doorrijden, correctie);
  const auto blavRegels = Regels("zord.dba", "BLAV" + std::to_string(demo::Id(1)) + "\t");
  ASSERT_EQ(blavRegels.size(), 1u);
  EXPECT_NE(blavRegels[0].find(correctie), std::string::npos) << blavRegels[0];
  std::vector<std::string> info;
  ASSERT_TRUE(U_basis::LeesBlokInfo(demo::Id(1), &info));
  EXPECT_EQ(info, std::vector<std::string>{"Perron 1"});
  const u_varfil::TFileBttt* paar =
      u_varfil::LeesBttt(std::to_string(bloktypeId) + "|" + std::to_string(typeId));
  ASSERT_NE(paar, nullptr);
  EXPECT_EQ(paar->wtmin, 21);
  EXPECT_EQ(paar->wtmax, 42);
}

}  // namespace
