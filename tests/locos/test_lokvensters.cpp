// The locomotive-data windows as the main window makes them: through the
// register, and in advance at start-up, hidden, so that in network mode the
// records of the other PCs have a window to go to.
#include <QListWidget>

#include "ansi.h"
#include "lokdbhulp.h"
#include "u_f_hand.h"
#include "u_f_loko.h"
#include "u_f_mdi_netwerk.h"
#include "u_f_type.h"
#include "u_netrec.h"
#include "u_lokvensters.h"
#include "u_varnet.h"
#include "u_vensterfabriek.h"

namespace {

class LokVenstersTest : public LokDbTest {
 protected:
  const bool geenMinMem_ = u_varia::GeenMinMem;
  void SetUp() override {
    OpenDb({"TYPE1\tGoederen\t20\t15\t80\t50\t20\t10\t2\t\t3\t", "LOKO1\tRangeerlok\tR1\t\t1\t3\t"});
    u_vensterfabriek::WisAlles();
    u_lokvensters::RegistreerLokVensters();
  }
  void TearDown() override {
    u_vensterfabriek::WisAlles();
    u_varia::CreateAll = false;
    u_varia::GeenMinMem = geenMinMem_;
    LokDbTest::TearDown();
  }
};

TEST_F(LokVenstersTest, NetworkModeMakesTheReceivingEditorsInAdvanceHidden) {
  u_varia::NetwerkModus = true;
  mdi->MaakOnderhoudVensters();
  for (const char* naam : {"f_loko", "f_type", "f_stuu", "f_lofu"}) {
    SCOPED_TRACE(naam);
    auto* venster = dynamic_cast<u_f_childini::Tf_childini*>(mdi->ZoekKindWindow(naam));
    ASSERT_NE(venster, nullptr);
    EXPECT_FALSE(venster->Getoond);
    EXPECT_FALSE(venster->VrijgevenBijSluiten);
  }
  EXPECT_FALSE(mdi->ZoekKindWindow("f_hand")) << "only with createall";
  ASSERT_TRUE(mdi->f_type);
  ASSERT_TRUE(mdi->f_loko);
  ASSERT_TRUE(mdi->f_stuu);
  // The database gives the lists; a train type from another PC then lands.
  mdi->OpenenDatabase();
  u_f_mdi::Tf_mdi::TNetwerkVenster netwerk(*mdi);
  u_f_mdi::Tf_mdi::TNetwerkTabel* types = netwerk.NetwerkTabel('T');
  ASSERT_NE(types, nullptr);
  EXPECT_FALSE(types->Getoond());
  u_varfil::TFileType t;
  t.omschrijving = "Museumtrein";
  std::string data = u_netrec::CodeerType(t, u_netrec::kNieuweSleutel);
  data.replace(2, 2, u_varnet::CodeerWoord(9));
  types->OntvangRecord(data);
  EXPECT_NE(u_netrec::TTypeRegels::Zoek(9), nullptr);
  EXPECT_EQ(mdi->f_type->lst_records->count(), 2);
  // Outside network mode opening it shows the window made in advance.
  u_varia::NetwerkModus = false;
  u_f_childini::Tf_childini* vooraf = mdi->f_type;
  mdi->ToonTreintypeRecord(1);
  EXPECT_EQ(mdi->f_type, vooraf);
  EXPECT_TRUE(mdi->f_type->Getoond);
}

TEST_F(LokVenstersTest, CreateAllMakesTheHandControllersToo) {
  u_varia::GeenMinMem = true;
  u_varia::CreateAll = true;
  mdi->MaakOnderhoudVensters();
  EXPECT_TRUE(mdi->ZoekKindWindow("f_hand"));
  EXPECT_FALSE(mdi->ZoekKindWindow("f_drgl")) << "not registered here: logged, not made";
}

TEST_F(LokVenstersTest, ShownHandControllerWindowBlocksSettingControllersUp) {
  EXPECT_TRUE(mdi->MagHandregelaarsInstellen());
  auto* hand = new u_f_hand::Tf_hand(mdi->MdiArea);
  hand->ZetLijst(u_varfil::LijstHand.get());
  hand->Toon();
  QApplication::processEvents();
  EXPECT_FALSE(mdi->MagHandregelaarsInstellen());
  hand->ToonWindow(false);
  EXPECT_TRUE(mdi->MagHandregelaarsInstellen());
}

TEST_F(LokVenstersTest, DeletedLocomotiveLeavesTheTrainTypesWhereList) {
  auto* types = new u_f_type::Tf_type(mdi->MdiArea);
  mdi->f_type = types;
  types->ZetLijst(u_varfil::LijstType.get());
  types->Toon();
  auto* lokken = new u_f_loko::Tf_loko(mdi->MdiArea);
  mdi->f_loko = lokken;
  lokken->ZetLijst(u_varfil::LijstLoko.get());
  lokken->Toon();
  QApplication::processEvents();
  ASSERT_EQ(types->lst_loko->count(), 1);
  EXPECT_EQ(platform::NaarAnsi(types->lst_loko->item(0)->text()), "Rangeerlok");
  lokken->ZetStatus(u_f_childini::kStatusVerwijderen);
  ASSERT_EQ(u_varfil::LijstLoko->Count(), 0);
  // The locomotive window tells the train-type window by message.
  QApplication::processEvents();
  EXPECT_EQ(types->lst_loko->count(), 0);
}

}  // namespace
