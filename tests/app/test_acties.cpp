// Special actions in the main window: the build (looping logical
// indications refused, actions without their decoder refused, clock-time
// actions apart, the watch time), the jobs the actions queue and the letter
// routines the delayed-job list calls back, the clock event, the start of a
// run and the stop of looping sounds.
#include <gtest/gtest.h>

#include <QAction>
#include <memory>
#include <string>
#include <vector>

#include "u_besturingsloop.h"
#include "mdihulp.h"
#include "u_f_mdi_geluiden.h"
#include "u_bijzondereacties.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn_acti.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_opstel.h"

namespace {

using u_varrdn::TActiObject;

// The main window recording the sounds and logical actions it is asked for.
class ActieMdi : public u_f_mdi::Tf_mdi {
 public:
  ActieMdi() {
    ZetRunWerk(std::make_unique<Werk>(*this));
    ZetGeluidOmgeving(std::make_unique<Geluid>(*this));
  }
  ~ActieMdi() override { ZetGeluidOmgeving(nullptr); }
  std::vector<std::string> Gedaan;

 private:
  struct Geluid : TGeluidOmgeving {
    explicit Geluid(ActieMdi& m) : TGeluidOmgeving(m), a_(m) {}
    ActieMdi& a_;
    void SpeelGeluid(const std::string& b, uint8_t v, const std::string& o) override {
      a_.Gedaan.push_back("geluid " + b + " " + std::to_string(v) + " " + o);
    }
  };
  struct Werk : TRunWerk {
    explicit Werk(ActieMdi& m) : TRunWerk(m), a_(m) {}
    ActieMdi& a_;
    void VerwerkLogischeActie(u_varfil::TFileAclo* a, bool w) override {
      a->waarde = w;
      a_.Gedaan.push_back("logisch " + std::to_string(a->id) + (w ? " 1" : " 0"));
    }
  };
};

class Acties : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok{0};
  platform::BerichtVanger vanger;
  u_varfil::TFileOpst opst;          // outlives the model's groups
  u_varrdn::TBezetmelder module;     // and the model's points
  ActieMdi mdi;

  u_bijzondereacties::TSpecialeActies& speciaal = mdi.SpecialeActies();

  void SetUp() override {
    u_varrdn::ZetActiDiensten(&speciaal);
    u_varfil::LijstActi = std::make_unique<u_varfil::TLijst<u_varfil::TFileActi>>();
    u_varfil::LijstAclo = std::make_unique<u_varfil::TLijst<u_varfil::TFileAclo>>();
    mdi.ma_centrale->setChecked(true);
  }
  void TearDown() override {
    u_varrdn::ZetActiDiensten(nullptr);
    u_varfil::LijstActi.reset();
    u_varfil::LijstAclo.reset();
  }
  u_varfil::TFileActi* Actie(int32_t Id, const std::string& Naam, uint8_t Trigger, int8_t Soort,
                             const std::string& Melders) {
    auto r = std::make_unique<u_varfil::TFileActi>();
    r->id = Id;
    r->omschrijving = Naam;
    r->actiesoort = Trigger;
    r->aansturing = Soort;
    r->bezetmelders = Melders;
    r->functype = -1;
    u_varfil::TFileActi* p = r.get();
    u_varfil::LijstActi->Append(Naam, std::move(r));
    return p;
  }
  u_varfil::TFileAclo* Logisch(int32_t Id) {
    auto r = std::make_unique<u_varfil::TFileAclo>();
    r->id = Id;
    u_varfil::TFileAclo* p = r.get();
    u_varfil::LijstAclo->Append("L", std::move(r));
    return p;
  }
  std::vector<std::string> Namen(const std::vector<TActiObject*>& Lijst) {
    std::vector<std::string> n;
    for (TActiObject* a : Lijst) n.push_back(a->Naam);
    return n;
  }
  std::vector<std::string> Regels() {
    std::vector<std::string> r;
    for (size_t i = 0; i < mdi.Besturingsloop().VertraagdeActies.Count(); ++i) r.push_back(mdi.Besturingsloop().VertraagdeActies[i].Regel);
    return r;
  }
  TActiObject* Los(u_varfil::TFileActi* r) {
    auto* a = new TActiObject(r, nullptr);
    mdi.Acties.push_back(a);
    return a;
  }
};

}  // namespace

TEST_F(Acties, BuildRefusesLoopsAndMissingDecodersAndSortsClockActions) {
  for (int id = 1; id <= 3; ++id) Logisch(id);
  // A sets L1 when L2 holds, B sets L2 when L1 holds: a loop. C only follows it.
  Actie(1, "A", 0, 13, "L2")->acloid = 1;
  Actie(2, "B", 0, 13, "L1")->acloid = 2;
  Actie(3, "C", 0, 13, "L1")->acloid = 3;
  Actie(4, "Klok", 4, 2, "");
  Actie(5, "Wissel", 0, 0, "")->functype = 1;   // switches an address: needs its decoder
  Actie(6, "Geluid", 0, 2, "");                  // needs none
  Actie(7, "Uit", 0, 2, "")->actief = false;
  Actie(8, "Wacht kort", 0, 17, "")->interval = 2000;
  Actie(9, "Wacht lang", 0, 17, "")->interval = 4000;
  speciaal.Aanmaken_Acties();
  EXPECT_EQ(Namen(mdi.Acties), (std::vector<std::string>{"C", "Geluid", "Wacht kort", "Wacht lang"}));
  EXPECT_EQ(Namen(mdi.TijdActies), std::vector<std::string>{"Klok"});
  EXPECT_TRUE(vanger.Bevat("oneindige loop"));
  EXPECT_TRUE(vanger.Bevat("niet geactiveerd:\n- A\n- B"));
  EXPECT_FALSE(vanger.Bevat("- C"));
  EXPECT_TRUE(vanger.Bevat("Bij actie Wissel ligt een onbekende functiedecoder vast!"));
  EXPECT_EQ(mdi.MeldingControleTijd, 4000);
  EXPECT_EQ(mdi.MeldingControleMoment, u_tick::kNietGewapend);
  EXPECT_EQ(speciaal.ZoekActie(4)->Naam, "Klok");
  EXPECT_EQ(speciaal.ZoekActie(1), nullptr);
}

TEST_F(Acties, ALongerLoopAndASelfLoop) {
  for (int id = 1; id <= 4; ++id) Logisch(id);
  Actie(1, "Een", 0, 13, "L3")->acloid = 1;
  Actie(2, "Twee", 0, 13, "L1")->acloid = 2;
  Actie(3, "Drie", 0, 13, "L2")->acloid = 3;
  Actie(4, "Zelf", 0, 13, "11,L4")->acloid = 4;
  speciaal.Aanmaken_Acties();
  EXPECT_TRUE(mdi.Acties.empty());
  for (const char* n : {"- Een", "- Twee", "- Drie", "- Zelf"}) EXPECT_TRUE(vanger.Bevat(n)) << n;
}

TEST_F(Acties, JobsOfAnActionReachTheListAndItsLetterRoutines) {
  u_varrdn::TBlok* blok = new u_varrdn::TBlok;
  blok->Id = 3;
  mdi.Blokken.push_back(blok);
  u_varfil::TFileActi* r = Actie(1, "Blokkeer", 0, 32, "");
  r->blokid = 3;
  r->sound = "bel.wav";
  TActiObject* a = Los(r);
  ASSERT_EQ(a->Blok, blok);
  a->VoerUit(true);
  ASSERT_EQ(Regels().size(), 1u);
  EXPECT_EQ(Regels()[0].substr(Regels()[0].find('\t')), "\tB");
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_TRUE(blok->HandBlok);
  // The letter routine queued its sound at once; it plays in the same pass.
  EXPECT_EQ(mdi.Gedaan, std::vector<std::string>{"geluid bel.wav 0 Speciale actie: blokkeer"});
  a->VoerUit(false);
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_FALSE(blok->HandBlok);
  EXPECT_TRUE(Regels().empty());
  // Nothing blocked: "C" does nothing, not even its sound.
  mdi.Gedaan.clear();
  speciaal.VoerActieLetterUit(a, 'C');
  EXPECT_TRUE(Regels().empty());
}

TEST_F(Acties, LogicalJobWithShortDelayReplacesTheQueuedOne) {
  u_varfil::TFileAclo* l = Logisch(7);
  speciaal.VoegLogischeJobToe("100\tL1", l, true);
  speciaal.VoegLogischeJobToe("100\tL0", l, true);
  EXPECT_EQ(Regels(), std::vector<std::string>{"100\tL0"});
  speciaal.VoegLogischeJobToe("200\tL1", l, false);
  EXPECT_EQ(Regels(), (std::vector<std::string>{"100\tL0", "200\tL1"}));
}

TEST_F(Acties, FixedRouteWithoutLocomotiveRetriesOrGivesUp) {
  u_varfil::TFileAclo* nvt = Logisch(1);
  u_varfil::TFileAclo* anders = Logisch(2);
  nvt->waarde = anders->waarde = true;
  anders->actie = 5;
  u_varfil::LijstDvhe = std::make_unique<u_varfil::TLijst<u_varfil::TFileDvhe>>();
  auto route = std::make_unique<u_varfil::TFileDvhe>();
  route->id = 1;
  u_varfil::LijstDvhe->Append("r", std::move(route));
  auto* g = new u_varrdn::TOpstelSpoor(&opst);
  g->Id = 4;
  mdi.Blokgroepen.push_back(g);
  u_varfil::TFileActi* r = Actie(1, "Route", 0, 22, "L1,L2");
  r->opstid = 4;
  TActiObject* a = Los(r);
  speciaal.KoppelActieOpstelsporen();
  ASSERT_EQ(a->Opstelspoor, g);
  // With an interval the group is tried again later.
  a->Interval = 3000;
  speciaal.VoerActieLetterUit(a, 'D');
  EXPECT_EQ(a->VolgendeTijd, u_varia::TickNu + 3000);
  EXPECT_TRUE(mdi.Gedaan.empty());
  // Without one the conditions that are no condition kind are set false.
  a->Interval = 0;
  speciaal.VoerActieLetterUit(a, 'D');
  EXPECT_EQ(a->VolgendeTijd, u_tick::kNietGewapend);
  EXPECT_EQ(mdi.Gedaan, std::vector<std::string>{"logisch 1 0"});
  u_varfil::LijstDvhe.reset();
}

TEST_F(Acties, ClockEventReachesTheTimedActions) {
  u_varfil::TFileActi* r = Actie(3, "Klok", 4, 2, "");
  r->sound = "koekoek.wav";
  TActiObject* a = new TActiObject(r, nullptr);
  a->KlokTijden = "m0450,";
  mdi.TijdActies.push_back(a);
  mdi.KlokTijdEvent("m0450", 3);
  // Communication is on: the sound waits for the cycle.
  EXPECT_EQ(Regels().size(), 1u);
  // The time of another action adds nothing.
  mdi.KlokTijdEvent("m0450", 2);
  EXPECT_EQ(Regels().size(), 1u);
  mdi.ma_centrale->setChecked(false);
  mdi.KlokTijdEvent("m0450", 3);
  // Communication is off: the jobs are worked off at once.
  EXPECT_TRUE(Regels().empty());
}

TEST_F(Acties, StartOfRunPassesPointStatesToBlockingActions) {
  auto* p = new u_varrdn::TBezet;
  p->Nummer = 9;
  p->Module = &module;   // the fixture's: it outlives the points
  p->Bezet = true;
  mdi.EersteBezetNr = 9;
  mdi.Bezetmeldpunten.push_back(p);
  u_varrdn::TBlok* van = new u_varrdn::TBlok;
  van->Id = 1;
  u_varrdn::TBlok* naar = new u_varrdn::TBlok;
  naar->Id = 2;
  mdi.Blokken = {van, naar};
  u_varfil::TFileActi* r = Actie(1, "Blokkeer", 0, 16, "11");
  r->vannaar = "1|2";
  TActiObject* a = Los(r);
  ASSERT_EQ(a->Regels.size(), 2u);
  speciaal.ActiesBezetStand();
  EXPECT_TRUE(a->Waar);
  EXPECT_TRUE(van->HeeftActieHouder(a));
}

TEST_F(Acties, StoppingCommunicationStopsLoopingSoundsOnce) {
  TActiObject* a = Los(Actie(1, "Bel", 0, 2, ""));
  TActiObject* b = Los(Actie(2, "Stil", 0, 2, ""));
  a->GeluidLoopt = true;
  speciaal.SpeelGeluidStop();
  speciaal.SpeelGeluidStop();
  EXPECT_EQ(mdi.Gedaan, std::vector<std::string>{"geluid Stop geluid 4 stop communicatie"});
  EXPECT_FALSE(b->GeluidLoopt);
}
