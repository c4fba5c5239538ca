// What setting a route does to the elements on it through the model's own
// answers (no main window stands in for them): the turntable turns and is
// waited for, a turnout resting after a hand throw keeps its position, a
// one-way switch goes off again, an arrow kept with its block stays out of
// the release, a route indicator gets its aspect; and what a siding group's
// block card reports.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "Draaischijf.h"
#include "Sein.h"
#include "Wissels.h"
#include "u_tick.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_opstel.h"
#include "u_varrdn_wisselstraat.h"
#include "wisselopdracht.h"

#include "routehulp.h"

using u_varrdn::TBlok;
using u_varrdn::TBlokUitgang;
using u_varrdn::TWisselStraat;

namespace {

// The main window with nothing of the route setting overridden.
class HaakMdi : public TestMdi {
 public:
  ~HaakMdi() override { LokRijen.clear(); }
};

u_varrdn::TWisselDec* HaakDecoder() {
  static int token;
  return reinterpret_cast<u_varrdn::TWisselDec*>(&token);
}

class ModelHaken : public ::testing::Test {
 public:
  void SetUp() override {
    van = mdi.NieuwBlok(1, 10);
    blok = mdi.NieuwBlok(2, 20);
    naar = mdi.NieuwBlok(3, 30);
    uitgang = MaakUitgang(blok, naar, van);
    lok.id = 7;
    lok.vorig = van;
    lok.huidig = blok;
    lok.volgend = naar;
    mdi.LokRijen = {lok.Rij()};
  }
  // Sets the exit's only route, made of one element at a position.
  void ZetRoute(Wissels::TWisselPre* Element, uint8_t Stand, bool Vlag = false) {
    uitgang->Wisselstraten.clear();
    VoegElementToe(VoegRouteToe(uitgang, 1), Element, Stand, 3);
    uitgang->Gekozen = 0;
    u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, Vlag, 0);
  }
  bool Gekoppeld(const u_varrdn::TGekoppeldItem& Item) {
    for (const auto& g : naar->Gekoppeld)
      if (g.Item == Item) return true;
    return false;
  }
  bool Wacht(Wissels::TWisselBasis* Element) {
    for (const auto& w : lok.wacht)
      if (w.first == Element) return true;
    return false;
  }

  Instellingen inst;
  ModelKlok klok;
  HaakMdi mdi;
  RouteLokDiensten diensten;
  RouteLok lok;
  TBlok *van = nullptr, *blok = nullptr, *naar = nullptr;
  TBlokUitgang* uitgang = nullptr;
};

struct Opdracht {
  int nummer, waarde;
  bool operator==(const Opdracht&) const = default;
};
void PrintTo(const Opdracht& o, std::ostream* os) { *os << o.nummer << "/" << o.waarde; }

}  // namespace

// A Märklin turntable of the live view with its control window, one track at
// position 5; its commands go to the switching queue.
TEST_F(ModelHaken, RouteOverEenDraaischijfDraaitDeBrugEnWachtErOp) {
  struct Geval {
    const char* naam;
    uint8_t stand;
    bool vlag;        // the route setting's direction flag
    int doel;         // where the front end of the bridge goes
    std::vector<Opdracht> opdrachten;
    int gekeerd;
  };
  const std::vector<Geval> gevallen = {
      {"forward off the bridge, the flag differs: the back end goes to 5", 105, false, 29, {{228, 0}, {229, 1}}, 0},
      {"the flag equals the direction: the front end, the locomotive turned", 105, true, 5, {{228, 1}, {229, 1}}, 1},
      {"a quick choice of the track at 5", 55, false, 5, {{228, 1}, {229, 1}}, 0},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    QWidget owner;
    TWisselOpdrachtRij rij;
    auto* schijf = new Wissels::TDraaischijf(&owner);
    schijf->Id = 4;
    schijf->DraaischijfType = Wissels::dtMarklin;
    schijf->SporenTekst = "5*\x1B\x1B\x1B\x1B|";
    schijf->LeesNummers();
    schijf->ZetDecoder(1, HaakDecoder());
    schijf->ZetInBedrijf(&rij);
    ASSERT_NE(schijf->Kopie(), nullptr);
    lok.wacht.clear();
    lok.gekeerd = 0;
    lok.vooruit = true;

    ZetRoute(schijf, g.stand, g.vlag);

    EXPECT_EQ(schijf->Kopie()->DoelPositie, g.doel);
    std::vector<Opdracht> opdrachten;
    for (size_t i = 0; i < rij.Aantal(); ++i) opdrachten.push_back({rij[i].Nummer, rij[i].Stand});
    EXPECT_EQ(opdrachten, g.opdrachten);
    EXPECT_EQ(lok.gekeerd, g.gekeerd);
    // The turntable turns: the locomotive waits for it.
    EXPECT_TRUE(schijf->MoetWachten());
    EXPECT_TRUE(Wacht(schijf));
    uitgang->Wisselstraten.clear();
  }
}

TEST_F(ModelHaken, ElementenOpDeRoute) {
  // A turnout resting after a throw, the rest also holding against the
  // mouse: the route leaves its position alone; without that mark it is set.
  for (const bool hand : {true, false}) {
    SCOPED_TRACE(hand ? "held by hand" : "resting only");
    Wissels::TWissel w;
    w.WisselType = Wissels::wtNormaal;
    w.WisselNummer = 11;
    w.RustHand = hand;
    w.RustTot = u_tick::GeefTickCount() + 2000;
    ZetRoute(&w, 1);
    EXPECT_EQ(w.GeefStand(), hand ? 0 : 1);
    uitgang->Wisselstraten.clear();
  }
  // A switch "Heen en weer" goes on and at once off again; another stays on.
  for (const bool heenEnWeer : {true, false}) {
    SCOPED_TRACE(heenEnWeer ? "one-way switch" : "switch");
    Wissels::TSchakelaar s;
    s.HeenEnWeer = heenEnWeer;
    ZetRoute(&s, 1);
    EXPECT_EQ(s.Aan, !heenEnWeer);
    uitgang->Wisselstraten.clear();
  }
  // An arrow shown only while occupied and released with its block is not
  // released by the route; with one of the two flags it is.
  for (const auto& [alleenBezet, metBlok] : std::vector<std::pair<bool, bool>>{{true, true}, {true, false}, {false, true}}) {
    SCOPED_TRACE(std::to_string(alleenBezet) + std::to_string(metBlok));
    Wissels::TPijl p;
    p.ToonAlleenBezet = alleenBezet;
    p.VrijMetBlok = metBlok;
    naar->Gekoppeld.clear();
    ZetRoute(&p, 0);
    EXPECT_EQ(Gekoppeld(&p), !(alleenBezet && metBlok));
    naar->Gekoppeld.clear();
    uitgang->Wisselstraten.clear();
  }
}

TEST_F(ModelHaken, RouteaanwijzerKrijgtZijnStand) {
  struct Geval {
    int stand;
    int verwacht;   // ArmseinStraatStand afterwards
  };
  for (const Geval& g : std::vector<Geval>{{2, 2}, {0, 0}, {127, 127}, {-1, -1}}) {
    SCOPED_TRACE(g.stand);
    Wissels::TSein s;
    s.AantalStanden = 3;
    s.IsVertakking = true;
    s.Stelsels = std::string(1, '\0');   // Dutch aspects: a route indicator
    ASSERT_TRUE(s.IsActiefSoort0());
    u_varrdn::ZetRouteSein(&s, g.stand, false, true, naar, blok);
    EXPECT_EQ(s.ArmseinStraatStand, g.verwacht);
    EXPECT_EQ(s.Blok, blok);
    EXPECT_NE(blok->VertrekSein, &s);
  }
}

TEST_F(ModelHaken, SpookminderWistDeSpookstandBijKoppelen) {
  for (const bool minder : {true, false}) {
    u_varia::SpookMinder = minder;
    naar->SpookStatus = 2;
    naar->KoppelLok(lok.Rij());
    EXPECT_EQ(naar->SpookStatus, minder ? 0 : 2) << minder;
    naar->Lok = nullptr;
  }
  u_varia::SpookMinder = false;
}

// The shadow output's block card decides whether the train that went in has
// arrived: the card's own report, under DINAMO the block's detectors.
TEST_F(ModelHaken, BlokkaartVanEenBlokgroep) {
  u_varrdn::TBezetmelder kaart;
  u_varrdn::TOpstelOmgeving om;
  struct Geval {
    const char* naam;
    uint8_t systeem;
    bool kaartBezet;
    int melder;   // a detector reported occupied in the block; 0 none
    bool bezet;
  };
  const std::vector<Geval> gevallen = {
      {"HCCM card reports occupied", 3, true, 0, true},
      {"HCCM card reports free", 3, false, 0, false},
      {"HCCM: a detector does not count", 3, false, 5, false},
      {"DINAMO: the pseudo detector", 7, false, 20 + 10000, true},
      {"DINAMO: a real detector", 7, false, 5, true},
      {"DINAMO: nothing, the card's flag ignored", 7, true, 0, false},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::DigitaalSysteem = g.systeem;
    kaart.KaartBezet = g.kaartBezet;
    blok->BezetMelders.clear();
    if (g.melder) blok->ZetMelder(true, g.melder);
    EXPECT_EQ(om.IsBlokkaartBezet(&kaart, blok), g.bezet);
  }
  blok->BezetMelders.clear();
}

// What the model answers itself while a route is set: a separate distant
// signal never becomes the block's departure signal; a command queued since
// the last pass over the queue is pending.
TEST_F(ModelHaken, AntwoordenVanHetModelBijEenRoute) {
  Wissels::TWissel wissel;
  wissel.WisselType = Wissels::wtNormaal;
  wissel.WisselNummer = 11;
  wissel.ZetInBedrijf(&mdi.WisselOpdrachten);
  {
    SCOPED_TRACE("the departure signal of the block");
    Wissels::TSein sein;
    sein.AantalStanden = 3;
    sein.Stelsels = std::string(1, '\1');   // German aspects, not a route indicator
    for (const bool losVoorsein : {false, true}) {
      sein.IsLosVoorSein = losVoorsein;
      blok->VertrekSein = nullptr;
      u_varrdn::ZetRouteSein(&sein, -1, false, true, naar, blok);
      EXPECT_EQ(blok->VertrekSein == &sein, !losVoorsein) << losVoorsein;
    }
    blok->VertrekSein = nullptr;
  }
  {
    SCOPED_TRACE("commands still to be processed");
    mdi.TeVerwerkenAantal = 0;
    EXPECT_EQ(mdi.GeefAantalTeVerwerken(), 0);
    wissel.ZetDecoder(1, HaakDecoder());
    wissel.ZetStand(wissel.GeefStand() == 0 ? 1 : 0);
    ASSERT_EQ(mdi.WisselOpdrachten.Aantal(), 1u);
    // The pass over the queue has not seen it yet.
    EXPECT_EQ(mdi.GeefAantalTeVerwerken(), 1);
    mdi.TeVerwerkenAantal = 1;
    EXPECT_EQ(mdi.GeefAantalTeVerwerken(), 2);
    mdi.WisselOpdrachten.Wis();
    mdi.TeVerwerkenAantal = 0;
  }
}
