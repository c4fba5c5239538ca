// The ECoS reports that a station object is gone: a loco object removed
// from the station loses every link of the database to it (locomotives,
// their run records, hand controllers and cab cars), and a loco object
// deleted on the station also takes its locomotive out of running. Each
// record that changes is saved; the others are left alone.
#include <gtest/gtest.h>

#include "databasehulp.h"
#include "tabelhulp.h"
#include "test_meldingen_hulp.h"
#include "u_varfil_overig.h"

using namespace meldtest;

namespace {

class EcosObjectMdi : public MeldMdi {
 public:
  using Tf_mdi::EcosKoppelen;
};

struct EcosObjecten : ::testing::Test {
  MeldInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  // Saved records go to a folder of the test.
  TestDatabase database{"ecosobjecten"};
  TabelVervanger<u_varfil::TFileLoko> lokken{u_varfil::LijstLoko};
  TabelVervanger<u_varfil::TFileHand> handen{u_varfil::LijstHand};
  TabelVervanger<u_varfil::TFileStuu> stuurstanden{u_varfil::LijstStuu};
  EcosObjectMdi mdi;

  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(u_varia::BasisDir + "/" + u_varia::DatabaseNaam)));
  }
  // A record was saved: its line in the table was written.
  template <class R>
  static bool Bewaard(const std::unique_ptr<u_varfil::TLijst<R>>& Lijst, const R* Record) {
    const int i = Lijst->IndexOf(const_cast<R*>(Record));
    return i >= 0 && !Lijst->Regel(i).empty();
  }
  u_varfil::TFileLoko* Lok(int32_t Id, int32_t EcosId, bool Actief) {
    u_varfil::TFileLoko* r = lokken.Voeg(Id);
    r->naam = "Lok " + std::to_string(Id);
    r->decodernr = static_cast<uint16_t>(Id);
    r->ecosid = EcosId;
    r->actief = Actief;
    return r;
  }
  u_lok::TLokRij* Rij(u_varfil::TFileLoko* Record) {
    u_lok::TLokRij* rij = mdi.Lok(Record->decodernr);
    rij->LokId = Record->id;
    rij->EcosId = Record->ecosid;
    return rij;
  }
};

}  // namespace

TEST_F(EcosObjecten, ARemovedLocoObjectLosesEveryLinkToIt) {
  u_varfil::TFileLoko* a = Lok(1, 1005, true);
  u_varfil::TFileLoko* b = Lok(2, 1005, false);
  u_varfil::TFileLoko* ander = Lok(3, 1006, true);
  u_lok::TLokRij* rijA = Rij(a);
  u_lok::TLokRij* rijAnder = Rij(ander);
  u_varfil::TFileHand* hand = handen.Voeg(4);
  hand->ecosid = 1005;
  u_varfil::TFileHand* andereHand = handen.Voeg(5);
  andereHand->ecosid = 1006;
  u_varfil::TFileStuu* stuur = stuurstanden.Voeg(6);
  stuur->ecosid = 1005;

  // Object 0 is no object: nothing happens.
  mdi.CentraleMeldingen().com_digitaalEcosDoeIets(ToviComm::ecLocVerwijderd, 0, 0, 0, nullptr);
  EXPECT_EQ(a->ecosid, 1005);
  EXPECT_FALSE(mdi.EcosKoppelen);

  mdi.CentraleMeldingen().com_digitaalEcosDoeIets(ToviComm::ecLocVerwijderd, 1005, 0, 0, nullptr);
  EXPECT_EQ(a->ecosid, 0);
  EXPECT_EQ(b->ecosid, 0);
  EXPECT_EQ(rijA->EcosId, 0);
  EXPECT_EQ(hand->ecosid, 0);
  EXPECT_EQ(stuur->ecosid, 0);
  EXPECT_TRUE(Bewaard(u_varfil::LijstLoko, a));
  EXPECT_TRUE(Bewaard(u_varfil::LijstLoko, b));
  EXPECT_TRUE(Bewaard(u_varfil::LijstHand, hand));
  EXPECT_TRUE(Bewaard(u_varfil::LijstStuu, stuur));
  // The links to other objects stay, unsaved; the locomotives stay in running.
  EXPECT_EQ(ander->ecosid, 1006);
  EXPECT_EQ(rijAnder->EcosId, 1006);
  EXPECT_EQ(andereHand->ecosid, 1006);
  EXPECT_FALSE(Bewaard(u_varfil::LijstLoko, ander));
  EXPECT_FALSE(Bewaard(u_varfil::LijstHand, andereHand));
  EXPECT_TRUE(a->actief);
  EXPECT_EQ(mdi.LokRijen.size(), 2u);
  // The control cycle looks the controllers' objects up again.
  EXPECT_TRUE(mdi.EcosKoppelen);
}

TEST_F(EcosObjecten, ADeletedLocoObjectTakesItsLocomotivesOutOfRunning) {
  u_varfil::TFileLoko* actief = Lok(1, 1005, true);
  u_varfil::TFileLoko* rust = Lok(2, 1005, false);
  u_varfil::TFileLoko* ander = Lok(3, 1006, true);
  Rij(actief);
  u_lok::TLokRij* rijAnder = Rij(ander);
  u_varfil::TFileHand* hand = handen.Voeg(4);
  hand->ecosid = 1005;

  mdi.CentraleMeldingen().com_digitaalEcosDoeIets(ToviComm::ecLocGewist, 0, 0, 0, nullptr);
  EXPECT_EQ(actief->ecosid, 1005);
  EXPECT_EQ(mdi.LokRijen.size(), 2u);

  mdi.CentraleMeldingen().com_digitaalEcosDoeIets(ToviComm::ecLocGewist, 1005, 0, 0, nullptr);
  EXPECT_EQ(actief->ecosid, 0);
  EXPECT_FALSE(actief->actief);
  EXPECT_EQ(rust->ecosid, 0);
  EXPECT_FALSE(rust->actief);
  EXPECT_TRUE(Bewaard(u_varfil::LijstLoko, actief));
  EXPECT_TRUE(Bewaard(u_varfil::LijstLoko, rust));
  // Its run record is gone; the other locomotive runs on.
  EXPECT_EQ(mdi.ZoekLokOpAdres(1), nullptr);
  EXPECT_EQ(mdi.LokRijen, std::vector<u_lok::TLokRij*>{rijAnder});
  EXPECT_TRUE(ander->actief);
  EXPECT_FALSE(Bewaard(u_varfil::LijstLoko, ander));
  // Only locomotives lose their link here.
  EXPECT_EQ(hand->ecosid, 1005);
  EXPECT_FALSE(mdi.EcosKoppelen);
}
