// Driving on an ECoS starts only when the station's loco list matches the
// run records: a loco of the database that the station does not hold, or
// holds with another protocol (an MFX loco also with another address or
// name), keeps the mode at "Niet rijden" with the message to synchronise.
#include <gtest/gtest.h>

#include <QAction>
#include <memory>
#include <string>
#include <vector>

#include "berichten.h"
#include "mdihulp.h"
#include "u_f_mdi_centralestappen.h"
#include "u_lok_rij.h"
#include "u_systemen.h"
#include "u_varia.h"

namespace {

// A main window on a connected ECoS.
class EcosMdi : public u_f_mdi::Tf_mdi {
 public:
  struct Haken : TCentraleHaken {
    using TCentraleHaken::TCentraleHaken;
    bool IsVerbonden(u_f_mdi::TPoort p) const override { return p == u_f_mdi::TPoort::Digitaal; }
  };
  EcosMdi() {
    BaanGeladen = true;
    CommGereed = true;
    com_digitaal->SetDigitaalSysteem(11);
    ZetCentraleHaken(std::make_unique<Haken>(*this));
  }
  ~EcosMdi() override {
    ZetCentraleHaken(nullptr);
    LokRijen.clear();
  }
};

struct EcosLok {
  uint16_t id, adres;
  const char* naam;
  const char* protocol;
};

struct Geval {
  const char* naam;
  std::vector<EcosLok> station;
  // The run record "BR 01": its ECoS id, address and protocol.
  int32_t ecosId;
  uint16_t adres;
  const char* protocol;
  bool rijdt;
};

struct EcosLokken : ::testing::Test {
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  const bool actief = u_varia::EcosActieveLocs;
  void SetUp() override {
    u_varia::DigitaalSysteem = u_systemen::kEcos;
    u_varia::IngesteldDigitaalSysteem = u_systemen::kEcos;
  }
  void TearDown() override { u_varia::EcosActieveLocs = actief; }
};

}  // namespace

TEST_F(EcosLokken, DrivingStartsOnlyWhenTheStationsListMatches) {
  const Geval gevallen[] = {
      {"gelijk", {{1001, 3, "BR 01", "DCC28"}}, 1001, 3, "DCC28", true},
      {"ander protocol", {{1001, 3, "BR 01", "MM14"}}, 1001, 3, "DCC28", false},
      {"niet in het station", {{1002, 4, "V 200", "DCC28"}}, 1001, 3, "DCC28", false},
      {"geen ECoS-id", {{1001, 3, "BR 01", "DCC28"}}, 0, 3, "DCC28", false},
      {"MFX gelijk", {{1001, 3, "BR 01", "MFX"}}, 1001, 3, "MFX", true},
      {"MFX andere naam", {{1001, 3, "BR 01 neu", "MFX"}}, 1001, 3, "MFX", false},
      {"MFX ander adres", {{1001, 5, "BR 01", "MFX"}}, 1001, 3, "MFX", false},
  };
  u_varia::EcosActieveLocs = false;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Lokken lokken{"BR 01"};
    EcosMdi mdi;
    for (const EcosLok& l : g.station) {
      ToviComm::PEcosLoc loc = mdi.com_digitaal->EcosZoekLocOpId(l.id, true);
      ASSERT_NE(loc, nullptr);
      loc->Adres = l.adres;
      loc->Naam = l.naam;
      loc->Protocol = l.protocol;
    }
    lokken[0]->EcosId = g.ecosId;
    lokken[0]->DecoderAdres = g.adres;
    lokken[0]->Protocol = g.protocol;
    mdi.LokRijen.push_back(lokken[0]);
    vanger.berichten.clear();
    mdi.SoortRijdenClick(mdi.mr_automatisch);
    PompTot([] { return false; }, 50);
    EXPECT_EQ(mdi.mr_automatisch->isChecked(), g.rijdt);
    EXPECT_EQ(mdi.mr_nietrijden->isChecked(), !g.rijdt);
  }
}

TEST_F(EcosLokken, WithOnlyActiveLocosEveryLocoOfTheStationMustBeKnown) {
  u_varia::EcosActieveLocs = true;
  Lokken lokken{"BR 01"};
  EcosMdi mdi;
  for (uint16_t id : {1001, 1002}) {
    ToviComm::PEcosLoc loc = mdi.com_digitaal->EcosZoekLocOpId(id, true);
    loc->Adres = id == 1001 ? 3 : 4;
    loc->Naam = id == 1001 ? "BR 01" : "V 200";
    loc->Protocol = "DCC28";
  }
  lokken[0]->EcosId = 1001;
  lokken[0]->DecoderAdres = 3;
  lokken[0]->Protocol = "DCC28";
  mdi.LokRijen.push_back(lokken[0]);
  mdi.SoortRijdenClick(mdi.mr_automatisch);
  EXPECT_TRUE(mdi.mr_nietrijden->isChecked());
  // The stranger is a second address of the loco: then it is known.
  lokken[0]->EcosId2 = 1002;
  mdi.SoortRijdenClick(mdi.mr_automatisch);
  EXPECT_TRUE(mdi.mr_automatisch->isChecked());
}
