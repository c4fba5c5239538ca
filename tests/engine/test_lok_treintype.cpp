// Applying and changing the train type of a locomotive.
#include <gtest/gtest.h>

#include <cmath>

#include "routehulp.h"

namespace {

using testhulp::RouteTest;

// A km/h table with 2.5 km/h per step: step 20 is 50 km/h.
void VulSnelheden(u_lok::TLokRij& rij) {
  // The multiplication comes before the integer division, so odd steps round down: step 3 gives 15
  // / 2 = 7. The tests that expect an exact step therefore use speeds that fall on even steps.
  for (size_t stap = 0; stap < rij.Snelheid.size(); ++stap) rij.Snelheid[stap] = static_cast<int16_t>(stap * 5 / 2);
}

// Every row asks for ander while the locomotive's own type is eigen. Only shunting in mode 1 with
// a shunting type set replaces the request: TreintypeId becomes rangeer and TreintypeLok stays
// eigen, so the own type is not lost. In the other rows ander ends up in both fields.
TEST_F(RouteTest, TheShuntingTypeGivesTheSpeedsOnlyOutsideFixedStepMode) {
  u_varfil::TFileType* eigen = Type(20, 40, 60);
  u_varfil::TFileType* rangeer = Type(5, 10, 15);
  u_varfil::TFileType* ander = Type(30, 50, 70);
  struct Geval {
    const char* naam;
    bool rangeren;
    int32_t instelling;
    uint8_t modus;
    int32_t verwachtType;
    int32_t verwachtLok;
  };
  const Geval gevallen[] = {
      {"shunting, fixed steps", true, rangeer->id, 2, ander->id, ander->id},
      {"shunting, km/h", true, rangeer->id, 1, rangeer->id, eigen->id},
      {"shunting without a shunting type", true, 0, 1, ander->id, ander->id},
      {"not shunting", false, rangeer->id, 1, ander->id, ander->id},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_lok::TLokRij* rij = Rij();
    rij->TreintypeLok = eigen->id;
    rij->Rangeren = g.rangeren;
    rij->SnelheidsModus = g.modus;
    // The shunting type is a global setting, so each row has to assign it. The value 0 stands for
    // none, and the requested type is then applied even while shunting.
    u_varia::Rangeer = g.instelling;
    u_lok::ZetTreintype(*rij, ander->id);
    EXPECT_EQ(rij->TreintypeId, g.verwachtType);
    EXPECT_EQ(rij->TreintypeLok, g.verwachtLok);
  }
}

// Both routes are of kind R and differ only in the type that lists them, so the one found shows
// which type was consulted. These are the conditions under which the speeds come from rangeer, yet
// the route must still be that of eigen.
TEST_F(RouteTest, WhileShuntingTheRoutesComeFromTheLocomotivesOwnType) {
  u_varfil::TFileDrgl* eigenRoute = Route("R");
  u_varfil::TFileDrgl* rangeerRoute = Route("R");
  u_varfil::TFileType* eigen = Type(20, 40, 60, std::to_string(eigenRoute->id));
  u_varfil::TFileType* rangeer = Type(5, 10, 15, std::to_string(rangeerRoute->id));
  u_lok::TLokRij* rij = Rij();
  rij->TreintypeLok = eigen->id;
  rij->Rangeren = true;
  rij->SnelheidsModus = 1;
  u_varia::Rangeer = rangeer->id;
  u_lok::ZetTreintype(*rij, eigen->id);
  ASSERT_EQ(rij->TypeVarRoutes.size(), 1u);
  EXPECT_EQ(rij->TypeVarRoutes[0].Route, eigenRoute);
}

// In the 2.5 km/h table the minimum of 10 km/h is step 4 and 20 km/h is step 8, while the missing
// top speed gives step 0. With start step 5 the three become 5, 8 and 5: lower steps are raised
// and higher ones stay.
TEST_F(RouteTest, TheSpeedsBecomeStepsRaisedToTheStartStep) {
  u_varfil::TFileType* type = Type(10, 20, 50);
  type->maxsnlhd = 0;  // a type that gives no top speed
  for (uint8_t start : {0, 1, 2, 5}) {
    SCOPED_TRACE(static_cast<int>(start));
    u_lok::TLokRij* rij = Rij();
    VulSnelheden(*rij);
    rij->StartStap = start;
    u_lok::ZetTreintype(*rij, type->id);
    // Start steps 0 and 1 set no floor, so the missing top speed stays at step 0 there; from 2
    // upwards even that 0 is raised.
    const int16_t ondergrens = start >= 2 ? start : 0;
    EXPECT_EQ(rij->TypeStappen[1], std::max<int16_t>(4, ondergrens));
    EXPECT_EQ(rij->TypeStappen[2], std::max<int16_t>(8, ondergrens));
    EXPECT_EQ(rij->TypeStappen[3], ondergrens);
  }
}

// A time is the type's or the setting's value times 1000, divided by the step of 50 km/h: 10 *
// 1000 / 20 = 500 and 5 * 1000 / 20 = 250. Slots 0 and 3 follow the type, slots 1 and 2 follow the
// settings, so 3 and 7 give 150 and 350 there.
TEST_F(RouteTest, InKmhModeTheStepTimesFollowTheStepOf50Kmh) {
  u_varfil::TFileType* type = Type(10, 20, 50);
  type->optrekken = 10;
  type->stoppen = 5;
  struct Geval {
    int opt, af;
    int32_t verwacht1, verwacht2;
  };
  // With the settings unset the by-setting times are the type's.
  for (const Geval& g : {Geval{-1, -1, 500, 250}, Geval{3, 7, 150, 350}}) {
    u_varia::MasOptijk = g.opt;
    u_varia::MasAfRijk = g.af;
    u_lok::TLokRij* rij = Rij();
    VulSnelheden(*rij);
    rij->SnelheidsModus = 1;
    u_lok::ZetTreintype(*rij, type->id);
    EXPECT_EQ(rij->Stap50, 20);
    for (size_t richting = 0; richting < 2; ++richting) {
      EXPECT_EQ(rij->StapTijden[0][richting], 500);
      EXPECT_EQ(rij->StapTijden[3][richting], 250);
      EXPECT_EQ(rij->StapTijden[1][richting], g.verwacht1);
      EXPECT_EQ(rij->StapTijden[2][richting], g.verwacht2);
    }
  }
}

// The time per step is 5 * 1000 / 20 = 250, as in the test above. Speed in km/h divided by 3.6 is
// millimetres per millisecond, so times 250 it is a real distance, and dividing by 87 scales it
// down.
TEST_F(RouteTest, BrakingDistancesAddUpPerStepAndAScaleOfZeroCountsAs87) {
  u_varfil::TFileType* type = Type(10, 20, 50);
  type->stoppen = 5;
  centrale_.stappen = 28;
  for (uint8_t schaal : {uint8_t{87}, uint8_t{0}}) {
    SCOPED_TRACE(static_cast<int>(schaal));
    u_varia::SnelSchaal = schaal;
    u_lok::TLokRij* rij = Rij();
    VulSnelheden(*rij);
    rij->SnelheidsModus = 1;
    u_lok::ZetTreintype(*rij, type->id);
    EXPECT_EQ(rij->Afstanden[1], 0);
    double som = 0;
    for (size_t i = 1; i < 28; ++i) {
      // The distance for step i + 1 includes the stretch covered at step i. Step 1 runs at 2 km/h
      // and adds about 1.6, step 2 at 5 km/h adds about 4.0, so Afstanden[3] is about 5.6.
      som += rij->Snelheid[i] * 250 / 3.6 / 87;
      EXPECT_NEAR(rij->Afstanden[i + 1], som, 1e-9) << i;
    }
    EXPECT_EQ(rij->Afstanden[29], 0);  // beyond the protocol's steps nothing is written
  }
}

TEST_F(RouteTest, TypeRoutesFollowTheLocomotivesRouteList) {
  u_varfil::TFileDrgl* a = Route("R");
  u_varfil::TFileDrgl* b = Route("R");
  u_varfil::TFileDrgl* t = Route("T");  // applied by the restriction rebuild, not here
  const std::string ia = std::to_string(a->id), ib = std::to_string(b->id), it = std::to_string(t->id);
  u_varfil::TFileType* beide = Type(10, 20, 30, ia + "," + ib + "," + it);
  u_varfil::TFileType* alleenB = Type(10, 20, 30, ib);

  u_lok::TLokRij* rij = Rij();
  rij->Dienstregelingen = {ia, ib};
  u_lok::ZetTreintype(*rij, beide->id);
  ASSERT_EQ(rij->TypeVarRoutes.size(), 2u);
  EXPECT_EQ(rij->TypeVarRoutes[0].Route, a);
  EXPECT_EQ(rij->TypeVarRoutes[1].Route, b);

  // The same type again changes nothing.
  route_.dienstregelingenGeschreven = 0;
  // The write counter was set to zero just before, so it shows that an unchanged list is not
  // written again.
  u_lok::ZetTreintype(*rij, beide->id);
  EXPECT_EQ(rij->Dienstregelingen, (std::vector<std::string>{ia, ib}));
  EXPECT_EQ(route_.dienstregelingenGeschreven, 0);

  // A route the new type no longer has leaves the list.
  u_lok::ZetTreintype(*rij, alleenB->id);
  EXPECT_EQ(rij->Dienstregelingen, (std::vector<std::string>{ib}));
  EXPECT_EQ(route_.dienstregelingenGeschreven, 1);

  // Back to the first type: the remembered route returns.
  u_lok::ZetTreintype(*rij, beide->id);
  // The returning route is appended, not put back in its old place: ib stayed in the list and now
  // comes first.
  EXPECT_EQ(rij->Dienstregelingen, (std::vector<std::string>{ib, ia}));
}

TEST_F(RouteTest, RememberedTypeRoutesAreMatchedAsWholeItems) {
  u_varfil::TFileDrgl* een = Route("R");
  // With ids counting up from 1, ten routes in between make the ids 1 and 12. The two asserts
  // below stop the test if the numbering no longer makes one id the beginning of the other.
  for (int i = 0; i < 10; ++i) Route("R");
  u_varfil::TFileDrgl* twaalf = Route("R");
  const std::string id12 = std::to_string(twaalf->id), id1 = std::to_string(een->id);
  ASSERT_EQ(id12.rfind(id1, 0), 0u);  // the one id begins with the other
  ASSERT_NE(id12, id1);
  u_varfil::TFileType* type = Type(10, 20, 30, std::to_string(een->id));
  u_lok::TLokRij* rij = Rij();
  rij->TypeVarRouteIds = id12 + ",3";
  u_lok::ZetTreintype(*rij, type->id);
  // The type's route is not remembered inside another id, so nothing is added.
  EXPECT_TRUE(rij->Dienstregelingen.empty());

  u_lok::TLokRij* andere = Rij(2);
  andere->TypeVarRouteIds = id12 + ",3," + id1;
  u_lok::ZetTreintype(*andere, type->id);
  EXPECT_EQ(andere->Dienstregelingen, (std::vector<std::string>{id1}));
}

TEST_F(RouteTest, AnUnknownTypeFallsBackToTheFirstAndNoTypeAtAllGivesNoSpeeds) {
  u_lok::TLokRij* rij = Rij();
  VulSnelheden(*rij);
  rij->StartStap = 3;
  rij->TypeStappen = {0, 7, 7, 7};
  rij->Dienstregelingen = {"4"};
  // There is no type to fall back to yet. The old steps of 7 must be cleared, and start step 3 may
  // not raise the zeros. The locomotive's own route list is left alone.
  u_lok::ZetTreintype(*rij, 99);
  EXPECT_EQ(rij->Treintype, nullptr);
  EXPECT_EQ(rij->TreintypeId, 0);
  EXPECT_EQ(rij->TypeStappen, (std::array<int16_t, 4>{0, 0, 0, 0}));
  EXPECT_TRUE(rij->TypeVarRoutes.empty());
  EXPECT_EQ(rij->Dienstregelingen, std::vector<std::string>{"4"});

  u_varfil::TFileType* eerste = Type(10, 20, 30);
  u_lok::ZetTreintype(*rij, 99);
  EXPECT_EQ(rij->Treintype, eerste);
  EXPECT_EQ(rij->TreintypeId, eerste->id);
  EXPECT_EQ(rij->TreintypeLok, eerste->id);
}

TEST_F(RouteTest, ApplyingRebuildsTheRestrictionsAndAsksForNewStopParameters) {
  u_varfil::TFileType* type = Type(10, 20, 30);
  u_lok::TLokRij* rij = Rij();
  u_varfil::TFileBtyp bloktype;
  rij->LaatsteBloktype = &bloktype;
  route_.bouwBeperkingen = 0;
  u_lok::ZetTreintype(*rij, type->id);
  EXPECT_EQ(route_.bouwBeperkingen, 1);
  // Clearing the last block type makes the next request for stop parameters look them up again,
  // which is needed because they depend on the train type.
  EXPECT_EQ(rij->LaatsteBloktype, nullptr);
  EXPECT_EQ(model_.ververst.back(), rij);
}

TEST_F(RouteTest, ChangingTheTypeWritesTheLocomotiveAndKeepsTheTypesList) {
  u_varfil::TFileLoko* loko = NieuweLok("Hondekop", 3);
  u_varfil::TFileType* oud = Type(10, 20, 30);
  u_varfil::TFileType* nieuw = Type(15, 25, 35);
  nieuw->totaliseren = true;
  loko->TypeID = oud->id;
  u_lok::TLokRij* rij = Rij(loko->id);

  // While the locomotive is being edited its type may not change underneath the editor; -1 means
  // that none is being edited.
  model_.lokInBewerking = loko->id;
  u_lok::WijzigTreintype(*rij, nieuw->id);
  EXPECT_EQ(loko->TypeID, oud->id);
  model_.lokInBewerking = -1;

  // Unlike ZetTreintype, which falls back to the first type, this refuses an unknown id and keeps
  // the old type.
  u_lok::WijzigTreintype(*rij, 999);  // no such type
  EXPECT_EQ(loko->TypeID, oud->id);

  u_lok::WijzigTreintype(*rij, nieuw->id);
  EXPECT_EQ(loko->TypeID, nieuw->id);
  EXPECT_EQ(rij->TreintypeId, nieuw->id);
  EXPECT_EQ(model_.treintypeBerichten, 1);
  EXPECT_EQ(nieuw->lokos, std::to_string(loko->id));
  // Written: the tables read again hold the change.
  const int32_t lokId = loko->id, typeId = nieuw->id;
  // The records are looked up again by their copied ids instead of through the old pointers, so
  // the values checked come from what was stored.
  u_varfil::LeesAlleFiles();
  u_varfil::TFileLoko* gelezen = u_varfil::ZoekRecord(lokId, u_varfil::LijstLoko);
  ASSERT_NE(gelezen, nullptr);
  EXPECT_EQ(gelezen->TypeID, typeId);
  u_varfil::TFileType* type = u_varfil::ZoekRecord(typeId, u_varfil::LijstType);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->lokos, std::to_string(lokId));
}

TEST_F(RouteTest, ALocomotiveJoinsTheTypesListOnceAsAWholeItem) {
  u_varfil::TFileType* type = Type(10, 20, 30);
  u_varfil::TFileLoko loko;
  loko.id = 1;
  // The text "12,3" already contains the character 1, so a plain substring search would wrongly
  // skip locomotive 1. The second call leaves the text as it is but still reports to the model,
  // hence two entries.
  type->lokos = "12,3";
  u_lok::VoegLokAanTypeToe(type, &loko);
  EXPECT_EQ(type->lokos, "12,3,1");
  u_lok::VoegLokAanTypeToe(type, &loko);
  EXPECT_EQ(type->lokos, "12,3,1");
  EXPECT_EQ(model_.typeLokken.size(), 2u);

  // A type that is being edited is neither changed nor reported, and a null type is ignored.
  model_.typeInBewerking = type->id;
  loko.id = 4;
  u_lok::VoegLokAanTypeToe(type, &loko);
  EXPECT_EQ(type->lokos, "12,3,1");
  u_lok::VoegLokAanTypeToe(nullptr, &loko);
  EXPECT_EQ(model_.typeLokken.size(), 2u);
}

}  // namespace
