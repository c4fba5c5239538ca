// The WDQ companion: the choice list of model-car databases, the question
// whether the companion runs (its lock only read) and its start with the
// parameters as a list.
#include <gtest/gtest.h>

#include <QFile>
#include <QLockFile>

#include "inifile.h"
#include "mappen.h"
#include "mdihulp.h"
#include "u_f_mdi_wdq.h"
#include "tijdelijkemap.h"
#include "u_programma.h"
#include "u_varia.h"

namespace {

class WdqMdi : public TestMdi {
 public:
  using Tf_mdi::StartWdq;
  using Tf_mdi::ZoekWdqDatabases;
  struct TStart {
    std::string programma;
    std::vector<std::string> parameters;
  };
  std::vector<TStart> starts;
  std::vector<std::string> eigen;
  bool actief = false;

  // The companion's start with its lock, this copy's parameters and the
  // starts as the test sets and reads them.
  class WdqStart : public TWdqStart {
   public:
    explicit WdqStart(WdqMdi& Mdi) : TWdqStart(Mdi), wdq_(Mdi) {}
    bool IsWdqActief() override { return wdq_.actief; }
    std::vector<std::string> EigenParameters() override { return wdq_.eigen; }
    bool StartProces(const std::string& Programma, const std::vector<std::string>& Parameters) override {
      wdq_.starts.push_back({Programma, Parameters});
      wdq_.actief = true;  // the companion takes its lock
      return true;
    }

   private:
    WdqMdi& wdq_;
  };
  WdqMdi() { ZetWdqStart(std::make_unique<WdqStart>(*this)); }
};

struct WdqInstellingen {
  std::string basis = u_varia::BasisDir, naam = u_varia::WdqDatabaseNaam, lijst = u_varia::WdqDatabases;
  ~WdqInstellingen() {
    u_varia::BasisDir = basis;
    u_varia::WdqDatabaseNaam = naam;
    u_varia::WdqDatabases = lijst;
    u_programma::ZetStandaardOpties();
  }
};

TEST(Wdq, OnlyDatabasesSetUpForModelCarsAreListed) {
  WdqInstellingen terug;
  testhulp::TijdelijkeMap map;
  u_varia::BasisDir = map.Pad().substr(0, map.Pad().size() - 1);
  WdqMdi mdi;
  mdi.ZoekWdqDatabases();
  EXPECT_EQ(u_varia::WdqDatabases, "N.v.t.");
  map.Schrijf("Autos/zorv.ini", "[Instellingen]\nautoappl=1\n");
  map.Schrijf("Treinen/zorv.ini", "[Instellingen]\nautoappl=0\n");
  map.Schrijf("Bussen/zorv.ini", "[Instellingen]\nautoappl=1\n");
  map.Schrijf("Leeg/zord.dba", "");
  mdi.ZoekWdqDatabases();
  EXPECT_EQ(u_varia::WdqDatabases, "N.v.t.,Autos,Bussen");
}

TEST(Wdq, TheCompanionGetsItsDatabaseAndTheOtherOptionsEachAsOneParameter) {
  const std::vector<std::string> eigen = {"/Database=Treinen", " /test ", "/schijfD", "/NETWERK", "/nosplash",
                                          "/wdq=Oud"};
  EXPECT_EQ(u_f_mdi::Tf_mdi::TWdqStart::WdqParameters("Mijn dorp", eigen),
            (std::vector<std::string>{"/wdq=Mijn dorp", "/test", "/nosplash", "/wdq=Oud"}));
}

TEST(Wdq, TheCompanionStartsOnceAndOnlyWithADatabaseName) {
  WdqInstellingen terug;
  WdqMdi mdi;
  mdi.eigen = {"/test", "/database=Treinen"};
  u_varia::WdqDatabaseNaam.clear();
  mdi.StartWdq();
  EXPECT_TRUE(mdi.starts.empty());
  u_varia::WdqDatabaseNaam = "Mijn dorp";
  mdi.StartWdq();
  mdi.StartWdq();  // it runs now
  ASSERT_EQ(mdi.starts.size(), 1u);
  EXPECT_EQ(mdi.starts[0].parameters, (std::vector<std::string>{"/wdq=Mijn dorp", "/test"}));
  EXPECT_FALSE(mdi.starts[0].programma.empty());
}

TEST(Wdq, AskingWhetherTheCompanionRunsNeverTakesItsLock) {
  WdqInstellingen terug;
  testhulp::TijdelijkeMap map;
  EXPECT_FALSE(u_f_mdi::Tf_mdi::TWdqStart::IsSlotBezet(map.Pad(), u_programma::kWdqSlotNaam));
  {
    u_programma::ZetStandaardOpties();
    u_programma::LeesOpdrachtregel({"/wdq=Autos"});
    u_programma::TInstantieSloten companion(map.Pad());
    std::string melding;
    ASSERT_TRUE(companion.Neem(melding));
    EXPECT_TRUE(u_f_mdi::Tf_mdi::TWdqStart::IsSlotBezet(map.Pad(), u_programma::kWdqSlotNaam));
    // The question left the lock with its holder: a second companion is refused.
    u_programma::TInstantieSloten tweede(map.Pad());
    EXPECT_FALSE(tweede.Neem(melding));
  }
  EXPECT_FALSE(u_f_mdi::Tf_mdi::TWdqStart::IsSlotBezet(map.Pad(), u_programma::kWdqSlotNaam));
  // A lock file left by a process that is gone does not count.
  map.Schrijf(u_programma::kWdqSlotNaam, "999999999\nzorvalen\n\n");
  EXPECT_FALSE(u_f_mdi::Tf_mdi::TWdqStart::IsSlotBezet(map.Pad(), u_programma::kWdqSlotNaam));
  EXPECT_TRUE(platform::BestaatBestand(map.Pad() + u_programma::kWdqSlotNaam));
}

}  // namespace
