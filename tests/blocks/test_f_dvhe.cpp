// The fixed-route window on the ring database (blocks 1..4 in a ring of
// single exits, ids 101..104): commits and refusals, derived fields, rows,
// copy and paste, switching actions, files that cannot be written, and the
// locomotives running a route that changes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSpinBox>

#include "../app/ringmodel.h"
#include "tabelmdi.h"
#include "ansi.h"
#include "u_f_blar.h"
#include "u_f_blkbzt.h"
#include "u_f_blav.h"
#include "u_f_drgl.h"
#include "u_f_dvh1.h"
#include "u_f_dvh2.h"
#include "u_f_dvhe.h"
#include "u_f_hatr.h"
#include "u_f_spst.h"
#include "u_f_tabl.h"
#include "u_lok_vasteroute.h"
#include "u_varfil.h"
#include "u_sleep.h"
#include <QDropEvent>
#include <QMouseEvent>
#include "sleephulp.h"
#include "veilig.h"
#include "u_f_mdi_netwerk.h"
#include "u_f_mdi_rijwindow.h"

using u_f_dvhe::Tf_dvhe;
namespace ci = u_f_childini;

namespace {

class VasteRouteVenster : public testhulp::RingModelTest<TabelMdi> {
 protected:
  void SetUp() override {
    RingModelTest::SetUp();
    if (HasFatalFailure()) return;
    w = new Tf_dvhe(nullptr, mdi.get());
    mdi->f_dvhe = w;
    w->ZetLijst(u_varfil::LijstDvhe.get());
  }
  void TearDown() override {
    delete w.data();
    RingModelTest::TearDown();
  }
  // A new route toward direction block 4 with rows of these block numbers.
  void NieuweRoute(const std::string& oms, std::vector<int> blokken, int richting = 4) {
    w->ZetStatus(ci::kStatusNieuw);
    w->edi_omschrijving->setText(platform::NaarQString(oms));
    w->BlokOpRichting(100 + richting);
    for (int b : blokken) w->BlokOpRijen(100 + b);
  }
  bool Verwerk() {
    vanger.berichten.clear();
    w->ZetStatus(ci::kStatusVerwerken);
    return w->Status == ci::kStatusBladeren;
  }
  std::vector<int> Blokken() const {
    std::vector<int> uit;
    for (const auto& r : w->Rijen) uit.push_back(r.BlokID - 100);
    return uit;
  }
  QPointer<Tf_dvhe> w;
};

}  // namespace

// Made in the main window's area, as the program makes it: the frame reports
// the window's title while the lists do not exist yet.
TEST_F(VasteRouteVenster, MadeInTheMainAreaItsFrameSpeaksBeforeTheListsExist) {
  QMdiArea area;
  QPointer<Tf_dvhe> v = new Tf_dvhe(&area, mdi.get());
  ASSERT_EQ(area.subWindowList().size(), 1);
  EXPECT_EQ(platform::NaarAnsi(area.subWindowList()[0]->windowTitle()), "Onderhouden vaste treinroute");
  EXPECT_NE(v->lst_blokken, nullptr);
  delete v.data();
}

TEST_F(VasteRouteVenster, CommitRefusesInOrderAndStoresTheDerivedFields) {
  w->ZetStatus(ci::kStatusNieuw);
  const char* meldingen[] = {"Ingave omschrijving verplicht!", "Ingave van het richtingsblok is verplicht!",
                             "Er is geen enkel blok voor de route geselecteerd!",
                             "Het is een herhalende treinroute. Het laatste blok  moet gelijk zijn aan het richtingsblok!",
                             "Blok overgang onjuist!"};
  std::vector<std::function<void()>> stappen = {
      [&] { w->edi_omschrijving->setText("Rondje"); },
      [&] { w->BlokOpRichting(104); },
      [&] {
        w->BlokOpRijen(102);  // not a direct successor of block 4
        w->BlokOpRijen(103);
        w->rbt_herhaal->setChecked(true);
      },
      [&] { w->rbt_automatisch->setChecked(true); },
  };
  for (size_t i = 0; i < std::size(meldingen); ++i) {
    EXPECT_FALSE(Verwerk()) << i;
    EXPECT_TRUE(vanger.Bevat(meldingen[i])) << i << ": " << vanger.Teksten();
    if (i < stappen.size()) stappen[i]();
  }
  // Row 1 (block 2) goes; row 1 is now block 3, reached through the chain only.
  w->lst_blokken->setCurrentRow(0);
  w->but_verwijderClick();
  EXPECT_FALSE(Verwerk());
  w->Rijen.insert(w->Rijen.begin(), w->Rijen.front());
  w->Rijen.front().BlokID = 101;
  w->Rijen.back().Rijgedrag = 2;
  w->VulRijenLijst();
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();

  u_varfil::TFileDvhe* r = w->Route();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->omschrijving, "Rondje");
  EXPECT_EQ(r->blokidstart, 104);
  EXPECT_EQ(r->aantalstappen, 2);
  EXPECT_EQ(r->eersteblok, 101);
  EXPECT_EQ(r->tweedeblok, 103);
  EXPECT_TRUE(r->eindstop);  // the last row stops
  EXPECT_TRUE(r->editorversie);
  EXPECT_TRUE(r->vooralle);  // no locomotive chosen
  u_varfil::TDvreLijst terug;
  u_varfil::LeesDvre(r->id, &terug);
  ASSERT_EQ(terug.size(), 2u);
  EXPECT_EQ(terug[1].BlokID, 103);
  EXPECT_EQ(terug[1].Rijgedrag, 2);
}

TEST_F(VasteRouteVenster, OneRowStoresNoSecondBlockAndLeadingBlocksAreCappedAtAByte) {
  NieuweRoute("Een", {1});
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(w->Route()->tweedeblok, 0);
  EXPECT_FALSE(w->Route()->eindstop);

  // 300 rows round the ring: the count of leading free blocks is a byte.
  std::vector<int> rond;
  for (int i = 0; i < 300; ++i) rond.push_back(i % 4 + 1);
  NieuweRoute("Lang", rond);
  EXPECT_EQ(w->spn_blokaanvrij->maximum(), 255);
  w->spn_blokaanvrij->setValue(260);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(w->Route()->blokaanvrij, 255);
  EXPECT_EQ(std::count(w->Route()->blokken.begin(), w->Route()->blokken.end(), ',') + 1, 255);
}

TEST_F(VasteRouteVenster, PasteInsertsTheCopiedRowsThatAreStillThere) {
  NieuweRoute("Plak", {1, 2, 3});
  w->SelecteerClick();
  w->lst_blokken->item(1)->setSelected(true);
  w->lst_blokken->item(2)->setSelected(true);
  w->KopieerClick();
  w->lst_blokken->setCurrentRow(0);
  w->PlakClick();
  EXPECT_EQ(Blokken(), (std::vector<int>{1, 2, 3, 2, 3}));

  // Copy rows 1 and 3, delete row 3: only row 1 can be pasted.
  w->lst_blokken->setCurrentRow(4);
  w->but_verwijderClick();
  w->lst_blokken->setCurrentRow(3);
  w->but_verwijderClick();
  w->SelecteerClick();
  w->lst_blokken->item(0)->setSelected(true);
  w->lst_blokken->item(2)->setSelected(true);
  w->KopieerClick();
  w->lst_blokken->setCurrentRow(2);
  w->but_verwijderClick();
  w->lst_blokken->setCurrentRow(1);
  w->PlakClick();
  EXPECT_EQ(Blokken(), (std::vector<int>{1, 2, 1}));

  // Showing a record empties the buffer: nothing of this route is pasted there.
  w->SelecteerClick();
  w->lst_blokken->item(0)->setSelected(true);
  w->KopieerClick();
  EXPECT_TRUE(w->but_plak->isEnabled());
  w->ToonGegevens();
  EXPECT_TRUE(w->KopieBuffer.empty());
  EXPECT_FALSE(w->but_plak->isEnabled());
}

TEST_F(VasteRouteVenster, SwitchingActionsAreAddedThroughTheMomentDialog) {
  NieuweRoute("Schakel", {1, 3});
  w->lst_blokken->setCurrentRow(1);
  w->Rijen[1].Rijgedrag = 2;
  w->ToonMomentDialoog = [](u_f_dvhe::Tf_dvh3& d) {
    d.rbt_moment[1]->setChecked(true);  // "Gestopt"
    return true;
  };
  w->ObjectOpSchakel(true, 102);
  w->ObjectOpSchakel(true, 102);  // the same key replaces
  w->ObjectOpSchakel(true, 999);  // no block: nothing
  ASSERT_EQ(w->lst_schakel->count(), 1);
  EXPECT_EQ(platform::NaarAnsi(w->lst_schakel->item(0)->text()), "Blok 2 / claim / Gestopt");
  EXPECT_EQ(w->Rijen[1].Schakelacties, "sB102,B,0,");

  // At the route start the first moment is "Start route".
  w->rbt_start->setChecked(true);
  w->ToonMomentDialoog = [](u_f_dvhe::Tf_dvh3& d) { return d.rbt_moment[0]->text() == "Start route"; };
  w->ObjectOpSchakel(true, 103);
  EXPECT_EQ(w->StartSchakel, "bB103,B,0,");
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(w->Route()->startschakel, "bB103,B,0,");
  u_varfil::TDvreLijst terug;
  u_varfil::LeesDvre(w->Route()->id, &terug);
  ASSERT_EQ(terug.size(), 2u);
  EXPECT_EQ(terug[1].Schakelacties, "sB102,B,0,");
}

TEST_F(VasteRouteVenster, AnUnwritableRowsFileKeepsTheEditAndTheRoute) {
  NieuweRoute("Eerst", {1});
  ASSERT_TRUE(Verwerk());
  u_varfil::TFileDvhe* r = w->Route();
  const int32_t id = r->id;
  // The next write of the rows file fails.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Hernoemen);
  w->ZetStatus(ci::kStatusWijzigen);
  w->edi_omschrijving->setText("Anders");
  EXPECT_FALSE(Verwerk());
  EXPECT_TRUE(vanger.Bevat("Fout bij wegschrijven vaste treinroute"));
  EXPECT_EQ(w->Status, ci::kStatusWijzigen);
  EXPECT_EQ(r->omschrijving, "Eerst");  // the head was not written
  w->ZetStatus(ci::kStatusAnnuleren);

  platform::ForceerSchrijfFout(platform::SchrijfStap::Hernoemen);
  w->ZetStatus(ci::kStatusVerwijderen);
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  EXPECT_TRUE(vanger.Bevat("Fout bij verwijderen vaste treinroute"));
  EXPECT_NE(u_varfil::ZoekRecord(id, u_varfil::LijstDvhe), nullptr);
}

TEST_F(VasteRouteVenster, LocomotivesFollowASavedOrDeletedRoute) {
  NieuweRoute("Arend rijdt", {1, 3});
  w->Rijen[1].Rijgedrag = 2;
  w->Rijen[1].StopTijdMax = 30;
  ASSERT_TRUE(Verwerk());
  u_varfil::TFileDvhe* r = w->Route();
  u_lok::TLokRij* arend = Arend();
  arend->VasteTreinroutes().push_back({std::to_string(r->id), r});
  arend->VasteRoute = r;
  ASSERT_TRUE(u_lok::LeesVasteTreinroute(*arend, false, false, ""));
  ASSERT_TRUE(arend->VasteRouteStappen);

  // The same block sequence: the loco takes the new stop time at once.
  w->ZetStatus(ci::kStatusWijzigen);
  w->Rijen[1].StopTijdMax = 90;
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  ASSERT_TRUE(arend->VasteRouteStappen);
  EXPECT_EQ(arend->VasteRouteStappen->at(1).StopTijdMax, 90);

  // "Only chosen locomotives" without a choice is stored as for all.
  w->ZetStatus(ci::kStatusWijzigen);
  w->rbt_gekozenlocs->setChecked(true);
  ASSERT_TRUE(Verwerk());
  EXPECT_TRUE(r->vooralle);  // nothing ticked: for all
  EXPECT_FALSE(arend->VasteTreinroutes().empty());

  // Deleting the route takes it from the loco and from the prepared routes.
  u_lok::BereidVasteTreinrouteVoor(r);
  const int32_t id = r->id;
  w->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_EQ(u_varfil::ZoekRecord(id, u_varfil::LijstDvhe), nullptr);
  EXPECT_TRUE(arend->VasteTreinroutes().empty());
  EXPECT_EQ(u_lok::GeefVasteRouteCache(id), nullptr);
  u_varfil::TDvreLijst terug;
  u_varfil::LeesDvre(id, &terug);
  EXPECT_TRUE(terug.empty());
}

TEST_F(VasteRouteVenster, TheRowDialogOffersTheChainAndRefusesAnUnknownBlock) {
  NieuweRoute("Dialoog", {1, 3});
  std::vector<std::string> aanbod;
  w->ToonRijDialoog = [&](u_f_dvhe::Tf_dvh1& d) {
    for (int i = 0; i < d.cmb_bloknr->count(); ++i) aanbod.push_back(platform::NaarAnsi(d.cmb_bloknr->itemText(i)));
    d.cmb_bloknr->addItem("99");
    d.cmb_bloknr->setCurrentIndex(d.cmb_bloknr->count() - 1);
    return true;
  };
  w->lst_blokken->setCurrentRow(1);
  w->but_wijzigClick();
  EXPECT_EQ(aanbod, (std::vector<std::string>{"2", "3", "4", "1"}));  // the ring from block 1 on
  EXPECT_TRUE(vanger.Bevat("Ongeldig blok!"));
  EXPECT_EQ(w->Rijen[1].BlokID, 103);

  // A new row whose dialog is cancelled goes again.
  w->ToonRijDialoog = [](u_f_dvhe::Tf_dvh1&) { return false; };
  w->but_nieuwClick();
  EXPECT_EQ(w->Rijen.size(), 2u);
}

TEST_F(VasteRouteVenster, TheNetworkListsReachTheEditorWhileItIsShown) {
  // The window's side of the network client finds the editor.
  u_f_mdi::Tf_mdi::TNetwerkVenster netwerk(*mdi);
  EXPECT_EQ(netwerk.NetwerkRouteEditor(), static_cast<u_f_mdi::Tf_mdi::TNetwerkRouteLijsten*>(w.data()));
  w->VoegNetwerkRegelToe(1, "(Andere) Rondje");
  EXPECT_EQ(w->lst_netwerkvervolg->count(), 1);
  w->LeegNetwerkLijst(1);
  EXPECT_EQ(w->lst_netwerkvervolg->count(), 0);
  w->ToonWindow(false);
  EXPECT_EQ(netwerk.NetwerkRouteEditor(), nullptr);
}

TEST_F(VasteRouteVenster, OkAndNextWalksTheRowsAndBlocksDropFromTheDiagram) {
  NieuweRoute("Volgende", {1, 3});
  std::vector<int> gezien;
  w->ToonRijDialoog = [&](u_f_dvhe::Tf_dvh1& d) {
    gezien.push_back(d.cmb_bloknr->currentText().toInt());
    d.Stap = gezien.size() < 2 ? 1 : 0;  // "OK+Volgende" once, then "OK"
    return true;
  };
  w->lst_blokken->setCurrentRow(0);
  w->but_wijzigClick();
  EXPECT_EQ(gezien, (std::vector<int>{1, 3}));
  EXPECT_EQ(w->lst_blokken->currentRow(), 1);

  // A block dragged from the diagram onto the rows is a new row; a block
  // that is gone is not. (The events go to the window's handler: the
  // application does not route drags to a hidden window.)
  for (int32_t id : {104, 999}) {
    auto mime = u_sleep::MaakMime({u_sleep::TSleepBron::Blok, id});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(w->SleepOp(w->lst_blokken->viewport(), &drop));
  }
  EXPECT_EQ(Blokken(), (std::vector<int>{1, 3, 4}));
}

TEST_F(VasteRouteVenster, DrivingWindowsRefillAndLocosNotAllowedDropTheRoute) {
  struct Venster : u_f_mdi::TRijwindow {
    explicit Venster(QWidget* p) : TRijwindow(p) {}
    void VulVasteRoutes() override { ++gevuld; }
    int gevuld = 0;
  };
  Venster venster(nullptr);
  mdi->Rijwindows.push_back(&venster);
  NieuweRoute("Voor Arend", {1});
  ASSERT_TRUE(Verwerk());
  EXPECT_EQ(venster.gevuld, 1);
  mdi->Rijwindows.erase(std::find(mdi->Rijwindows.begin(), mdi->Rijwindows.end(), &venster));

  u_varfil::TFileDvhe* r = w->Route();
  Arend()->VasteTreinroutes().push_back({std::to_string(r->id), r});
  // Only for locomotive 99 now: Arend (1) is not in the new list.
  r->vooralle = false;
  r->alleenvoor = "99";
  mdi->Treinroutes().BijwerkenVasteRouteLokken(r, "1,99");
  EXPECT_TRUE(Arend()->VasteTreinroutes().empty());
}

TEST_F(VasteRouteVenster, AnotherStopPlaceTakesItsPointsFromThePointsEditor) {
  const bool uitgebreid = u_varia::Uitgebreid;
  u_varia::Uitgebreid = true;
  NieuweRoute("Anders", {1});
  w->Rijen[0].Rijgedrag = 2;
  std::string zonderPunten, metPunten = "?";
  w->ToonRijDialoog = [&](u_f_dvhe::Tf_dvh1& d) {
    d.cmb_altstop->setCurrentIndex(11);  // "Anders"
    zonderPunten = d.Fout();
    d.ToonPuntenDialoog = [](QDialog& p) {
      static_cast<u_f_blkbzt::Tf_blkbzt&>(p).LeesPunten("AA@121#0#0#0#0");
      return true;
    };
    d.but_altbztpuntenClick();
    metPunten = d.Fout();
    return true;
  };
  w->lst_blokken->setCurrentRow(0);
  w->but_wijzigClick();
  u_varia::Uitgebreid = uitgebreid;
  EXPECT_EQ(zonderPunten, "Er zijn nog geen alternatieve bezetmeldpunten opgegeven!");
  EXPECT_EQ(metPunten, "");
  EXPECT_EQ(w->Rijen[0].AlternatieveStopplaats, 11);
  EXPECT_EQ(w->Rijen[0].AlternatieveBezetmelders.rfind("AA\xFF\xFF@", 0), 0u) << w->Rijen[0].AlternatieveBezetmelders;
}

// A caption with a shortcut letter shows that letter underlined, not an
// ampersand, and the shortcut takes the user to its control: in the route
// windows and their dialogs, the block supplements and the other block
// tables.
TEST_F(VasteRouteVenster, EveryCaptionWithAShortcutLeadsToItsControl) {
  mdi->ZetNamenLijstenOud(true);
  std::vector<std::unique_ptr<QWidget>> vensters;
  vensters.emplace_back(new u_f_drgl::Tf_drgl(nullptr, mdi.get()));
  vensters.emplace_back(new u_f_blav::Tf_blav(nullptr, mdi.get()));
  vensters.emplace_back(new u_f_dvh1::Tf_dvh1(w.data()));
  vensters.emplace_back(new u_f_dvh2::Tf_dvh2(nullptr));
  vensters.emplace_back(new u_f_blar::Tf_blar(mdi.get(), nullptr));
  vensters.emplace_back(new u_f_hatr::Tf_hatr(mdi.get(), nullptr));
  vensters.emplace_back(new u_f_spst::Tf_spst(mdi.get(), nullptr));
  vensters.emplace_back(new u_f_tabl::Tf_tabl(nullptr));
  std::vector<QWidget*> alle{w.data()};
  for (const auto& v : vensters) alle.push_back(v.get());
  for (QWidget* venster : alle) {
    SCOPED_TRACE(venster->objectName().toStdString() + " " + venster->metaObject()->className());
    int metSnelkoppeling = 0;
    for (QLabel* l : venster->findChildren<QLabel*>()) {
      const QString t = l->text();
      const qsizetype p = t.indexOf('&');
      if (p < 0 || p + 1 >= t.size() || t[p + 1] == '&') continue;
      ++metSnelkoppeling;
      EXPECT_NE(l->buddy(), nullptr) << platform::NaarAnsi(t);
    }
    EXPECT_GT(metSnelkoppeling, 0);
  }
}

// Captions hold their accented letters as the window shows them.
TEST_F(VasteRouteVenster, TheOneOffCaptionShowsItsAccent) {
  EXPECT_EQ(w->chk_eenmalig->text(), QString::fromUtf8("&E\xC3\xA9nmalige route"));
}

namespace {

// The centre of row Rij of the rows list laid out at a fixed size; below
// the rows for a row that is not there.
QPoint DvheRijPlek(QListWidget* Lijst, int Rij) {
  Lijst->resize(200, 400);
  Lijst->viewport()->resize(200, 400);
  Lijst->doItemsLayout();
  return Rij >= 0 && Rij < Lijst->count() ? Lijst->visualItemRect(Lijst->item(Rij)).center() : QPoint(5, 390);
}

// Row Van dragged, as Qt delivers it, from its own place onto row Op: whether
// the drop was taken.
bool SleepDvheRij(Tf_dvhe* w, const QMimeData* Data, int Van, int Op) {
  const QPoint binnen = DvheRijPlek(w->lst_blokken, Van), los = DvheRijPlek(w->lst_blokken, Op);
  return testhulp::SleepEnLaatLos(w->lst_blokken->viewport(), Data, binnen, los).Los;
}

}  // namespace

// A row dragged onto another row takes its place with its actions and stop
// settings, and is selected with its actions shown; the rest changes nothing.
TEST_F(VasteRouteVenster, ARowDraggedOntoAnotherRowTakesItsPlace) {
  NieuweRoute("Slepen", {1, 2, 3, 4});
  w->Rijen[0].Rijgedrag = 2;
  w->Rijen[0].StopTijdMax = 30;
  w->Rijen[0].Schakelacties = "sB102,B,0,";
  w->lst_blokken->setCurrentRow(2);
  struct Geval {
    const char* naam;
    int van, op;
    bool aanvaard;
    std::vector<int> na;
  } gevallen[] = {
      {"first onto third", 0, 2, true, {2, 3, 1, 4}},
      {"onto itself", 2, 2, false, {2, 3, 1, 4}},
      {"onto the empty space below", 2, 9, false, {2, 3, 1, 4}},
      {"last onto first", 3, 0, true, {4, 2, 3, 1}},
      {"a later row onto the second", 3, 1, true, {4, 1, 2, 3}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const auto mime = w->RijMime(g.van);
    EXPECT_EQ(SleepDvheRij(w, mime.get(), g.van, g.op), g.aanvaard);
    EXPECT_EQ(Blokken(), g.na);
    std::vector<std::string> lijst;
    for (int i = 0; i < w->lst_blokken->count(); ++i) lijst.push_back(platform::NaarAnsi(w->lst_blokken->item(i)->text()));
    std::vector<std::string> verwacht;
    for (int b : g.na) verwacht.push_back(std::to_string(b));
    EXPECT_EQ(lijst, verwacht);
    if (g.aanvaard) EXPECT_EQ(w->lst_blokken->currentRow(), g.op);
  }
  // Block 1 went with its stop settings and actions; its actions are shown.
  ASSERT_EQ(w->Rijen[1].BlokID, 101);
  EXPECT_EQ(w->Rijen[1].StopTijdMax, 30);
  EXPECT_EQ(w->Rijen[1].Schakelacties, "sB102,B,0,");
  EXPECT_TRUE(w->rbt_blok->isChecked());
  ASSERT_EQ(w->lst_schakel->count(), 1);
  EXPECT_EQ(platform::NaarAnsi(w->lst_schakel->item(0)->text()), "Blok 2 / claim / Gestopt");

  // Rows copied before a move are still the rows pasted after it.
  w->SelecteerClick();
  w->lst_blokken->item(0)->setSelected(true);  // block 4
  w->KopieerClick();
  const auto naarAchter = w->RijMime(0);
  ASSERT_TRUE(SleepDvheRij(w, naarAchter.get(), 0, 3));
  ASSERT_EQ(Blokken(), (std::vector<int>{1, 2, 3, 4}));
  w->lst_blokken->setCurrentRow(3);
  w->PlakClick();
  EXPECT_EQ(Blokken(), (std::vector<int>{1, 2, 3, 4, 4}));
  w->lst_blokken->setCurrentRow(4);
  w->but_verwijderClick();

  // A drag that began on a row no longer there, in multi-select, or while
  // the record is not edited, moves nothing.
  const auto oud = w->RijMime(0);
  w->lst_blokken->setCurrentRow(0);
  w->but_verwijderClick();  // block 1 goes: row 0 is block 2 now
  EXPECT_FALSE(SleepDvheRij(w, oud.get(), 0, 2));
  EXPECT_EQ(Blokken(), (std::vector<int>{2, 3, 4}));
  w->SelecteerClick();
  const auto meer = w->RijMime(0);
  EXPECT_FALSE(SleepDvheRij(w, meer.get(), 0, 2));
  w->SelecteerClick();
  // The saved order is the moved one.
  w->BlokOpRijen(101);
  const auto laatste = w->RijMime(3);
  ASSERT_TRUE(SleepDvheRij(w, laatste.get(), 3, 0));
  ASSERT_EQ(Blokken(), (std::vector<int>{1, 2, 3, 4}));
  w->BlokOpRichting(104);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  u_varfil::TDvreLijst terug;
  u_varfil::LeesDvre(w->Route()->id, &terug);
  ASSERT_EQ(terug.size(), 4u);
  EXPECT_EQ(terug[0].BlokID, 101);
  EXPECT_EQ(w->Route()->eersteblok, 101);
  EXPECT_EQ(w->Route()->tweedeblok, 102);
  const auto bladeren = w->RijMime(0);
  EXPECT_FALSE(SleepDvheRij(w, bladeren.get(), 0, 2));
  EXPECT_EQ(Blokken(), (std::vector<int>{1, 2, 3, 4}));
}

// Pressing the left button on a row and moving the mouse beyond the drag
// distance starts that row's drag, only while the record is edited.
TEST_F(VasteRouteVenster, MovingThePressedMouseStartsTheDragOfTheRowUnderIt) {
  struct Venster : Tf_dvhe {
    using Tf_dvhe::Tf_dvhe;
    void StartRijSleep(int Rij) override { gestart.push_back(Rij); }
    std::vector<int> gestart;
  };
  delete w.data();
  auto* v = new Venster(nullptr, mdi.get());
  w = v;
  mdi->f_dvhe = w;
  w->ZetLijst(u_varfil::LijstDvhe.get());
  NieuweRoute("Muis", {1, 2, 3});
  auto sleep = [&](int Rij) {
    const QPoint p = DvheRijPlek(w->lst_blokken, Rij);
    const QPoint ver = p + QPoint(0, QApplication::startDragDistance() + 5);
    QMouseEvent druk(QEvent::MouseButtonPress, p, w->lst_blokken->viewport()->mapToGlobal(p), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->lst_blokken->viewport(), &druk);
    QMouseEvent beweeg(QEvent::MouseMove, ver, w->lst_blokken->viewport()->mapToGlobal(ver), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->lst_blokken->viewport(), &beweeg);
    QMouseEvent los(QEvent::MouseButtonRelease, ver, w->lst_blokken->viewport()->mapToGlobal(ver), Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->lst_blokken->viewport(), &los);
  };
  sleep(1);
  w->SelecteerClick();
  sleep(2);  // multi-select: no drag
  w->SelecteerClick();
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  ASSERT_EQ(w->lst_blokken->count(), 3);
  sleep(0);  // not edited: no drag
  EXPECT_EQ(v->gestart, (std::vector<int>{1}));
}
