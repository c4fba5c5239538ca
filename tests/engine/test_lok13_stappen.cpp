// The step-count check of a locomotive's decoder against the command
// station: Intellibox and LocoNet (state request, repeat while unanswered,
// the mismatch message), ECoS (binding the station's locomotive object) and
// Massoth (claim, then the step mode).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "snelheidhulp.h"
#include "u_lok_stappen.h"
#include "u_systemen.h"
#include "u_varfil.h"

namespace {

using snelheidhulp::SnelheidTest;

// The station's side of the check, scripted by the test.
class StapCentrale : public snelheidhulp::Centrale {
 public:
  bool antwoordt = true;
  TIbLocStand ib;
  std::vector<uint16_t> gevraagd;
  std::vector<TEcosLocGegevens> ecos;
  uint32_t massoth = 0;
  std::vector<std::string> massothStappen;

  bool IBVraagLocStatus(uint16_t Adres, TIbLocStand& Stand) override {
    gevraagd.push_back(Adres);
    if (antwoordt) Stand = ib;
    return antwoordt;
  }
  bool EcosZoekLoc(uint16_t Adres, TEcosLocGegevens& Loc) override {
    for (const TEcosLocGegevens& l : ecos)
      if (l.Id == Adres * 10) {
        Loc = l;
        return true;
      }
    return false;
  }
  uint32_t GeefMassothLocStatus(uint16_t) override { return massoth; }
  void MassothZetLocStappen(uint16_t Adres, const std::string& Protocol) override {
    massothStappen.push_back(std::to_string(Adres) + " " + Protocol);
  }
};

class MeldMdi : public snelheidhulp::LogMdi {
 public:
  std::vector<std::string> meldingen;
  std::vector<std::pair<uint16_t, bool>> massoth;
  void VoegMeldingToe(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void MassothLocOpdracht(uint16_t Adres, bool Claim) override { massoth.emplace_back(Adres, Claim); }
};

class StappenControle : public SnelheidTest {
 protected:
  void SetUp() override {
    SnelheidTest::SetUp();
    u_lok::ZetCentraleDiensten(&station_);
    u_varrdn::f_mdi = &meld_;
    rij.NaamAdres = "(42) Koploper";
    rij.Protocol = "28";
    rij.ControleerStap = true;
  }
  void TearDown() override {
    u_varrdn::f_mdi = nullptr;
    SnelheidTest::TearDown();
  }
  StapCentrale station_;
  MeldMdi meld_;
};

// Intellibox and LocoNet: the reported count against the protocol's count.
// 128 steps count as 28 and are remembered; a mismatch is reported once and
// the protocol takes the reported count (LocoNet with its prefix).
TEST_F(StappenControle, TheReportedStepCountOfAnIntelliboxOrLocoNet) {
  struct Geval {
    uint8_t systeem;
    int gemeld;
    bool keer;
    const char* protocolNa;
    const char* einde;  // end of the message; empty none
    uint8_t gemeld128;
  };
  const std::string eind128 =
      "(28).\n\nHet aantal stappen staat in het digitale systeem op 128. In Zorvalen moet dan voor 28 stappen "
      "worden gekozen.";
  const Geval gevallen[] = {
      {u_systemen::kIntellibox, 28, true, "28", "", 0},
      {u_systemen::kIntellibox, 128, false, "28", "", 1},
      {u_systemen::kIntellibox, 14, false, "14", "(14).", 0},
      {u_systemen::kLoconet, 14, false, "LN14", "(14).", 0},
  };
  station_.stappen = 28;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.systeem) + " " + std::to_string(g.gemeld));
    u_varia::DigitaalSysteem = g.systeem;
    meld_.meldingen.clear();
    rij.Protocol = "28";
    rij.ControleerStap = true;
    rij.StapControleTijd = u_tick::kNietGewapend;
    rij.Zenden = false;
    station_.ib = {g.keer, g.gemeld};
    u_lok::ControleerAantalStappen(rij, false);
    EXPECT_FALSE(rij.ControleerStap);
    EXPECT_TRUE(rij.Zenden);
    EXPECT_EQ(rij.IbKeerProtocol, g.keer);
    EXPECT_EQ(rij.SnelheidGemeld, g.gemeld128);
    EXPECT_EQ(rij.Protocol, g.protocolNa);
    if (*g.einde == '\0') {
      EXPECT_TRUE(meld_.meldingen.empty());
    } else {
      ASSERT_EQ(meld_.meldingen.size(), 1u);
      const std::string& m = meld_.meldingen.front();
      EXPECT_EQ(m.rfind("Bij locomotief '(42) Koploper' komt het aantal stappen niet overeen tussen jouw digitale "
                        "centrale en Zorvalen. Ga naar onderhouden locomotieven en vul ook hier het juiste aantal "
                        "stappen in ",
                        0),
                0u)
          << m;
      EXPECT_EQ(m.substr(m.rfind(" in ") + 4), g.einde);
    }
  }
  // 128 reported for a locomotive set to 14: the message explains the 28.
  meld_.meldingen.clear();
  station_.stappen = 14;
  rij.Protocol = "14";
  station_.ib = {false, 128};
  u_lok::ControleerAantalStappen(rij, false);
  ASSERT_EQ(meld_.meldingen.size(), 1u);
  EXPECT_EQ(meld_.meldingen.front().substr(meld_.meldingen.front().rfind(" in (") + 4), eind128);
}

// An unanswered request is asked again only 100 ms later; the check stays
// on and every call still asks for the command to be sent.
TEST_F(StappenControle, AnUnansweredRequestIsRepeatedAfterOneHundredMs) {
  u_varia::DigitaalSysteem = u_systemen::kIntellibox;
  station_.antwoordt = false;
  u_lok::ControleerAantalStappen(rij, false);
  const int64_t eerste = u_tick::GeefTickCount();
  EXPECT_EQ(rij.StapControleTijd, eerste + 100);
  for (int ms : {50, 50, 1}) {
    Verder(ms);
    u_lok::ControleerAantalStappen(rij, false);
  }
  EXPECT_EQ(station_.gevraagd.size(), 2u) << "asked at 0 and past 100 ms, not at 50 or 100";
  EXPECT_TRUE(rij.ControleerStap);
  EXPECT_TRUE(rij.Zenden);
  station_.antwoordt = true;
  station_.ib = {false, 28};
  Verder(101);
  u_lok::ControleerAantalStappen(rij, false);
  EXPECT_FALSE(rij.ControleerStap);
}

// ECoS: the station's locomotive of the decoder's address is bound when its
// protocol matches and, for the locomotive decoder, its name; the object id
// goes into the run record (and, when it is loaded, the locomotive record). MFX locomotives and
// bound objects are left alone; no command is forced.
TEST_F(StappenControle, ECoSBindsTheStationsLocomotiveObject) {
  u_varia::DigitaalSysteem = u_systemen::kEcos;
  struct Geval {
    const char* naam;
    bool functieAdres;
    const char* protocol;
    const char* stationNaam;
    const char* stationProtocol;
    int32_t objectVooraf;
    int32_t objectNa;
  };
  // The station's object id is ten times the address asked for.
  const Geval gevallen[] = {
      {"loco decoder", false, "DCC28", "Koploper", "DCC28", 0, 420},
      {"function decoder, name not checked", true, "DCC28", "anders", "DCC28", 0, 90},
      {"other name", false, "DCC28", "anders", "DCC28", 0, 0},
      {"other protocol", false, "DCC28", "Koploper", "MM14", 0, 0},
      {"MFX", false, "MFX", "Koploper", "MFX", 0, 0},
      {"already bound", false, "DCC28", "Koploper", "DCC28", 5, 5},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    rij.KorteNaam = "Koploper";
    rij.DecoderAdres = 42;
    rij.DecoderAdres2 = 9;
    rij.Protocol = g.protocol;
    rij.EcosId = rij.EcosId2 = g.objectVooraf;
    rij.Zenden = false;
    const uint16_t adres = g.functieAdres ? 9 : 42;
    station_.ecos = {{adres * 10, g.stationProtocol, g.stationNaam}};
    u_lok::ControleerAantalStappen(rij, g.functieAdres);
    EXPECT_EQ(g.functieAdres ? rij.EcosId2 : rij.EcosId, g.objectNa);
    EXPECT_EQ(rij.Zenden, g.objectNa != g.objectVooraf);
  }
}

// Massoth: an unclaimed locomotive is claimed first; a claimed one ends the
// check, and the station's step mode is set only when it differs.
TEST_F(StappenControle, MassothClaimsThenSetsTheStepMode) {
  u_varia::DigitaalSysteem = u_systemen::kMassoth;
  station_.stappen = 28;
  struct Geval {
    uint32_t stand;
    bool geclaimd;
    bool controleNa;
    bool stappenGezet;
  };
  const Geval gevallen[] = {
      {0x1C00, true, true, false},   // not claimed (byte 0 is 0)
      {0x1C01, false, false, false}, // claimed, 28 steps
      {0x0E01, false, false, true},  // claimed, 14 steps
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.stand);
    meld_.massoth.clear();
    station_.massothStappen.clear();
    rij.ControleerStap = true;
    station_.massoth = g.stand;
    u_lok::ControleerAantalStappen(rij, false);
    EXPECT_EQ(meld_.massoth.size(), g.geclaimd ? 1u : 0u);
    if (g.geclaimd) EXPECT_EQ(meld_.massoth.front(), std::make_pair(uint16_t{42}, true));
    EXPECT_EQ(rij.ControleerStap, g.controleNa);
    EXPECT_EQ(station_.massothStappen, g.stappenGezet ? std::vector<std::string>{"42 28"} : std::vector<std::string>{});
  }
}

// The engine step's own claim (a loco that is automatic or has a drive
// window, repeated while the station has not released it) reaches the main
// window's request queue through the default services; a loco without an
// address asks nothing.
TEST_F(StappenControle, TheServicesClaimAndReleaseThroughTheMainWindow) {
  u_lok::TLokDiensten diensten;
  rij.DecoderAdres = 42;
  diensten.MassothLocOpdracht(rij, true);
  diensten.MassothLocOpdracht(rij, false);
  rij.DecoderAdres = 0;
  diensten.MassothLocOpdracht(rij, true);
  const std::vector<std::pair<uint16_t, bool>> verwacht{{42, true}, {42, false}};
  EXPECT_EQ(meld_.massoth, verwacht);
}

}  // namespace
