// The teardown of the model before a rebuild from the same database and at a
// full close: the run records kept and linked to the new model, the run
// values of the database records, the child windows, the open table windows
// that get the lists read again, and the overview's updating put back.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "berichten.h"
#include "ringmodel.h"
#include "databasehulp.h"
#include "mdihulp.h"
#include "tabelhulp.h"
#include "u_f_baov.h"
#include "u_f_child.h"
#include "u_f_childini.h"
#include "u_lok.h"
#include "u_lok_herbouw.h"
#include "u_lok_positie.h"
#include "u_lok_vasteroute.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn_blok.h"
#include "u_logica.h"

namespace {

class HerbouwMdi : public u_f_mdi::Tf_mdi {
 public:
  using Tf_mdi::HerlaadGegevens;
  std::vector<bool> overzichtBijwerken;  // every switch of the overview's updating
  std::vector<std::string> testLog;
  void ZetOverzichtBijwerken(bool Aan) override {
    overzichtBijwerken.push_back(Aan);
    Tf_mdi::ZetOverzichtBijwerken(Aan);
  }
  void SchrijfTestLog(const std::string& Tekst) override { testLog.push_back(Tekst); }
};

// The ring database (tests/app/data/ring): one loco "Arend", blocks 101..104.
class Herbouw : public testhulp::RingModelTest<HerbouwMdi> {
 protected:
  void SetUp() override {
    RingModelTest::SetUp();
    if (mdi) mdi->f_over = &overzicht;
  }
  void TearDown() override {
    if (mdi) mdi->f_over = nullptr;
    RingModelTest::TearDown();
  }

  bool IsVanModel(const u_varrdn::TBlok* b) {
    return std::find(mdi->Blokken.begin(), mdi->Blokken.end(), b) != mdi->Blokken.end();
  }
  // A child window of the area under that name.
  template <class V = u_f_child::Tf_child>
  QPointer<V> Kind(const char* naam) {
    mdi->MaakMdiArea();
    auto* v = new V(mdi->MdiArea);
    v->setObjectName(naam);
    return QPointer<V>(v);
  }
};

TEST_F(Herbouw, ARebuildFromTheMenuKeepsTheRunRecordWithItsOwnState) {
  Plaats();
  u_lok::TLokRij* rij = Arend();
  rij->Kilometers = 321.5;
  rij->Foutmeldingen = 4;
  mdi->ma_opnieuwClick(mdi.get());
  // The same record, in the new model, where it stood.
  ASSERT_EQ(mdi->LokRijen, std::vector<u_lok::TLokRij*>{rij});
  EXPECT_DOUBLE_EQ(rij->Kilometers, 321.5);
  EXPECT_EQ(rij->Foutmeldingen, 4);
  ASSERT_NE(rij->HuidigBlok, nullptr);
  EXPECT_TRUE(IsVanModel(rij->HuidigBlok));
  EXPECT_EQ(rij->HuidigBlok, Blok(1));
  EXPECT_EQ(Blok(1)->Lok, rij);
  EXPECT_EQ(rij->VorigBlok, Blok(4));
  EXPECT_EQ(overzicht.regels, std::vector<u_lok::TLokRij*>{rij});
  EXPECT_FALSE(mdi->ModelVrijgegeven());
}

TEST_F(Herbouw, AFixedRouteUnderWayIsResumedAtItsStepAfterTheRebuild) {
  u_varfil::TFileDvhe* route = u_varfil::LeesDvhe("");
  route->omschrijving = "Rondje";
  route->blokidstart = 101;
  route->eersteblok = 102;
  u_varfil::TDvreLijst stappen(3);
  stappen[0].BlokID = 102;
  stappen[1].BlokID = 103;
  stappen[2].BlokID = 104;
  u_varfil::SchrijfDvre(route->id, stappen);
  Plaats();
  u_lok::TLokRij* rij = Arend();
  rij->VasteRoute = route;
  ASSERT_TRUE(u_lok::LeesVasteTreinroute(*rij, false, false, ""));
  rij->VasteRouteStap = &(*rij->VasteRouteStappen)[1];
  rij->VasteRouteIndex = 2;

  mdi->ma_opnieuwClick(mdi.get());
  ASSERT_EQ(Arend(), rij);
  ASSERT_EQ(rij->VasteRoute, route);
  ASSERT_NE(rij->VasteRouteStappen, nullptr);
  ASSERT_EQ(rij->VasteRouteStappen->size(), 3u);
  EXPECT_EQ(rij->VasteRouteStap, &(*rij->VasteRouteStappen)[1]);
  EXPECT_EQ(rij->VasteRouteIndex, 2);
  EXPECT_EQ(rij->HuidigBlok, Blok(1));
}

TEST_F(Herbouw, KeptRecordsLetGoOfTheModelBeforeItIsFreed) {
  Plaats();
  u_lok::TLokRij* rij = Arend();
  TabelVervanger<u_varfil::TFileHand> hand{u_varfil::LijstHand};
  u_varfil::TFileHand* regelaar = hand.Voeg(3);
  regelaar->Lok = rij;
  regelaar->Stap = 9;
  TabelVervanger<u_varfil::TFileType> types{u_varfil::LijstType};
  types.Voeg(5)->ActieveLokken = {rij};
  TabelVervanger<u_varfil::TFileTelf> tellers{u_varfil::LijstTelf};
  u_varfil::TFileTelf* teller = tellers.Voeg(6);
  teller->huidig = 17;
  mdi->LogischeActies().SequensStanden[nullptr].Index = 2;
  mdi->overzichtBijwerken.clear();

  ASSERT_TRUE(mdi->VerwijderModel(true));
  ASSERT_EQ(mdi->LokRijen, std::vector<u_lok::TLokRij*>{rij});
  EXPECT_TRUE(u_lok::IsLosVanModel(*rij));
  EXPECT_TRUE(mdi->Blokken.empty());
  // The run values of the tables start afresh.
  EXPECT_EQ(regelaar->Lok, nullptr);
  EXPECT_EQ(regelaar->Stap, 0);
  EXPECT_TRUE(regelaar->opzetten);
  EXPECT_TRUE(u_varfil::LijstType->Records(0)->ActieveLokken.empty());
  EXPECT_EQ(teller->huidig, 0);
  EXPECT_TRUE(mdi->LogischeActies().SequensStanden.empty());
  // The tables stay for the rebuild.
  EXPECT_NE(u_varfil::LijstLoko, nullptr);
  // The overview stopped updating while the model went and updates again.
  EXPECT_EQ(mdi->overzichtBijwerken, (std::vector<bool>{false, true}));
  EXPECT_TRUE(mdi->OverzichtBijwerken);
  EXPECT_FALSE(mdi->BezigMetLaden);
}

TEST_F(Herbouw, RecordsKeptForARebuildThatDoesNotComeGoWithTheNextFullTeardown) {
  Plaats();
  u_lok::TLokRij* rij = Arend();
  ASSERT_TRUE(mdi->VerwijderModel(true));
  // A second teardown for a rebuild keeps them as well.
  ASSERT_TRUE(mdi->VerwijderModel(true));
  EXPECT_EQ(mdi->LokRijen, std::vector<u_lok::TLokRij*>{rij});
  ASSERT_TRUE(mdi->VerwijderModel(false));
  EXPECT_TRUE(mdi->LokRijen.empty());
  EXPECT_TRUE(overzicht.regels.empty());
}

TEST_F(Herbouw, AFullTeardownFreesTheRecordsAndTheTables) {
  Plaats();
  ASSERT_TRUE(mdi->VerwijderModel(false));
  EXPECT_TRUE(mdi->LokRijen.empty());
  EXPECT_EQ(u_varfil::LijstLoko, nullptr);
  EXPECT_TRUE(mdi->OverzichtBijwerken);
}

// The child windows still open after a teardown, of a table window "f_loko",
// the logical-action results "f_loac", the system information "f_info" and
// a window the teardown does not know, "f_zzzz".
class HerbouwVensters : public Herbouw {
 protected:
  std::vector<std::string> OpenNa(bool Houden) {
    QPointer<u_f_childini::Tf_childini> loko = Kind<u_f_childini::Tf_childini>("f_loko");
    loko->MagAnnuleren = true;
    std::vector<std::pair<std::string, QPointer<u_f_child::Tf_child>>> vensters = {
        {"f_loko", loko.data()}, {"f_loac", Kind("f_loac")}, {"f_info", Kind("f_info")}, {"f_zzzz", Kind("f_zzzz")}};
    EXPECT_TRUE(mdi->VerwijderModel(Houden));
    // A table window that stays may still offer to cancel.
    if (loko) {
      EXPECT_TRUE(loko->MagAnnuleren);
    }
    std::vector<std::string> open;
    for (const auto& [naam, v] : vensters)
      if (v && !v->WordtVernietigd()) open.push_back(naam);
    for (const auto& [naam, v] : vensters) delete v.data();
    return open;
  }
  bool NietAfgeslotenGemeld() {
    return std::any_of(mdi->testLog.begin(), mdi->testLog.end(),
                       [](const std::string& r) { return r.rfind("-Window niet afgesloten: ", 0) == 0; });
  }
};

TEST_F(HerbouwVensters, ARebuildClosesOnlyTheWindowsOfTheRun) {
  EXPECT_EQ(OpenNa(true), (std::vector<std::string>{"f_loko", "f_info", "f_zzzz"}));
  EXPECT_FALSE(NietAfgeslotenGemeld());
}

TEST_F(HerbouwVensters, AFullTeardownKeepsTheSystemInformationAndReportsAnUnknownWindow) {
  EXPECT_EQ(OpenNa(false), (std::vector<std::string>{"f_info", "f_zzzz"}));
  EXPECT_TRUE(NietAfgeslotenGemeld());
}

TEST_F(Herbouw, OpenTableWindowsGetTheListsReadAgain) {
  QPointer<u_f_childini::Tf_childini> loko = Kind<u_f_childini::Tf_childini>("f_loko");
  QPointer<u_f_childini::Tf_childini> types = Kind<u_f_childini::Tf_childini>("f_bttt");
  ASSERT_TRUE(mdi->VerwijderModel(false));
  ASSERT_EQ(u_varfil::LijstLoko, nullptr);
  // The full teardown closed them; windows opened on the new tables again.
  EXPECT_TRUE(!loko || loko->WordtVernietigd());
  loko = Kind<u_f_childini::Tf_childini>("f_loko");
  types = Kind<u_f_childini::Tf_childini>("f_bttt");
  mdi->OpenenDatabase();
  ASSERT_NE(u_varfil::LijstLoko, nullptr);
  ASSERT_NE(loko->Records, nullptr);
  EXPECT_EQ(loko->Records->Count(), u_varfil::LijstLoko->Count());
  EXPECT_GT(loko->Records->Count(), 0);
  ASSERT_NE(types->Records, nullptr);
  EXPECT_EQ(types->Records->Count(), u_varfil::LijstType->Count());
  delete loko.data();
  delete types.data();
}

}  // namespace
