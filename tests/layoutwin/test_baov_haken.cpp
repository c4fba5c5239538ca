// The live diagram's own answers: a turntable's control window made when the
// diagram is built and shown from the block menu or a text of its block, the
// texts of a siding group from the model's group, the priority window from a
// kind-15 text, and a transition block's network error lifted.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Draaischijf.h"
#include "U_basis.h"
#include "baovhulp.h"
#include "u_f_drac.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn_opstel.h"
#include "u_hoofdtimers.h"

using namespace baovhulp;
using u_f_baov::Tf_baov;

namespace {

class BaovHaken : public BaovTest {
 protected:
  void TearDown() override {
    mdi->LokRijen.clear();
    for (auto* b : mdi->Blokken) b->Lok = nullptr;
    BaovTest::TearDown();
  }
  u_lok::TLokRij* Lok(const std::string& naam) {
    lokken_.push_back(std::make_unique<u_lok::TLokRij>());
    lokken_.back()->Naam = naam;
    return lokken_.back().get();
  }
  platform::BerichtVanger vanger;

 private:
  std::vector<std::unique_ptr<u_lok::TLokRij>> lokken_;
};

TFileBaan GroepTekst(int32_t Groep, uint8_t Soort) {
  TFileBaan t;
  t.Soort = "L";
  t.Tekst = "@";
  t.Left = 10;
  t.Top = 10;
  t.OpstID = Groep;
  t.ToonTekstVan = Soort;
  return t;
}

}  // namespace

// Every turntable but the simple one has its hidden control window; the block
// menu's "Toon draaischijf" and a double click on a text of the block bring it
// up.
TEST_F(BaovHaken, TheTurntableWindowComesUpFromTheBlockMenuAndFromATextOfItsBlock) {
  SchrijfBaan([] {
    TFileWiss r = Wiss(3, "*", 8);
    r.Top = Wissels::dtMarklin;
    SchrijfWiss(r);
    TFileWiss simpel = Wiss(4, "*", 9);
    simpel.Top = Wissels::dtSimpel;
    SchrijfWiss(simpel);
  });
  u_varrdn::TBlok* blok = Blok(1, 1);
  Tf_baov& b = Bouw();
  Wissels::TDraaischijf* schijf = b.ZoekDraaischijf(3);
  ASSERT_NE(schijf, nullptr);
  ASSERT_NE(schijf->Besturing, nullptr);
  EXPECT_FALSE(schijf->Besturing->isVisible());
  ASSERT_NE(b.ZoekDraaischijf(4), nullptr);
  EXPECT_EQ(b.ZoekDraaischijf(4)->Besturing, nullptr);
  blok->Draaischijf = schijf;

  u_f_baov::TTekst tekst(&b);
  tekst.BlokID = blok;
  tekst.BlokIDWaarde = 1;
  struct Geval {
    const char* naam;
    std::function<void()> doe;
  };
  const std::vector<Geval> gevallen = {
      {"block menu", [&] {
         ASSERT_TRUE(b.pop_blokkenPopup(blok));
         ASSERT_TRUE(b.BlokItems.ToonDraaischijf->isEnabled());
         b.BlokItems.ToonDraaischijf->trigger();
       }},
      {"double click on the block's text", [&] { b.TekstDubbelKlik(&tekst, 0); }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    schijf->Besturing->Toon(false);
    g.doe();
    EXPECT_TRUE(schijf->Besturing->Getoond);
    EXPECT_TRUE(schijf->Besturing->isVisible());
  }
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

// The texts linked to a siding group show the group's values: its
// departure-delay kind, its first and second locomotive and its waiting time.
TEST_F(BaovHaken, TheTextsOfASidingGroupShowItsLocomotives) {
  SchrijfBaan([] {
    for (uint8_t soort : {13, 16, 17, 3}) u_varfilbaan::SchrijfBaan(GroepTekst(6, soort));
    u_varfilbaan::SchrijfBaan(GroepTekst(99, 16));   // no such group: not linked
  });
  u_varfil::TFileOpst record;
  auto* groep = new u_varrdn::TOpstelSpoor(&record);
  groep->Id = 6;
  groep->VertrekObv = 1;   // departure by the least distance driven
  groep->EersteLok = Lok("IC 12");
  groep->TweedeLok = Lok("Goederen");
  groep->MinimaleTijd = 75;
  mdi->Blokgroepen.push_back(groep);

  Tf_baov& b = Bouw();
  b.KoppelTeksten();
  ASSERT_EQ(b.Teksten.size(), 5u);
  EXPECT_EQ(b.Teksten[0]->OpstID, groep);
  EXPECT_EQ(b.Teksten[4]->OpstID, nullptr);
  EXPECT_EQ(b.Teksten[0]->Caption, "Minste afstand");
  EXPECT_EQ(b.Teksten[1]->Caption, "IC 12");
  EXPECT_EQ(b.Teksten[2]->Caption, "Goederen");
  EXPECT_EQ(b.Teksten[3]->Caption, "1:15 min");

  // The group moves on: the texts follow at their next refresh.
  groep->EersteLok = groep->TweedeLok;
  groep->TweedeLok = nullptr;
  groep->MinimaleTijd = 0;
  b.VerversTeksten();
  EXPECT_EQ(b.Teksten[1]->Caption, "Goederen");
  EXPECT_EQ(b.Teksten[2]->Caption, "");
  EXPECT_EQ(b.Teksten[3]->Caption, U_basis::GeefDuurTekst("", 0, 1));
}

// "Opheffen netwerk fout" on a transition block: the locomotive no longer
// waits for the network server.
TEST_F(BaovHaken, LiftingTheNetworkErrorEndsTheWaitForTheServer) {
  SchrijfBaan([] {});
  u_varrdn::TBlok* blok = Blok(1, 1);
  blok->Netwerk = true;
  Tf_baov& b = Bouw();
  u_lok::TLokRij* lok = Lok("Arend");
  lok->HuidigBlok = blok;
  lok->NetwerkStatus = 1;
  blok->Lok = lok;
  blok->ZetStatus(2);
  mdi->LokRijen = {lok};
  ASSERT_TRUE(b.pop_blokkenPopup(blok));
  ASSERT_TRUE(b.BlokItems.OpheffenNetwerk->isEnabled());
  b.BlokItems.OpheffenNetwerk->trigger();
  EXPECT_EQ(lok->NetwerkStatus, 0);
}

// "Blokcontrole tijdelijk uitschakelen" in the block menu: offered once the
// block's check counts down; switched off, the check reports nothing and its
// blocks stop blinking; switched on again it counts its full time afresh.
TEST_F(BaovHaken, ABlockCheckSwitchedOffFromTheBlockMenuStaysSilentUntilSwitchedOnAgain) {
  struct Uitgebreid {
    bool oud = u_varia::Uitgebreid;
    Uitgebreid() { u_varia::Uitgebreid = true; }
    ~Uitgebreid() { u_varia::Uitgebreid = oud; }
  } uitgebreid;
  u_varrdn::TBlok* blok = Blok(1, 1);
  Tf_baov& b = Bouw();
  u_varfil::TFileCont record;
  record.omschrijving = "Schaduwstation";
  record.melding = "Schaduwstation";
  record.tijdstat = 10;
  blok->Controle = &record;
  u_cyclusstappen::TCyclusStappen::TControleblok controle;
  controle.Record = &record;
  controle.Blokken = {blok};
  controle.Omschrijving = record.omschrijving;
  controle.Tijd = record.tijdstat;
  mdi->Cyclusstappen().Controleblokken.push_back(controle);
  mdi->SoortRijdenClick(mdi->mr_bestemming);

  // The menu as it shows for the block: whether the item is offered.
  QAction* item = nullptr;
  auto menu = [&] {
    EXPECT_TRUE(b.pop_blokkenPopup(blok));
    item = b.BlokItems.Blokcontrole;
    return item && item->isVisible() && item->isEnabled();
  };
  // Not counting yet: nothing to switch off.
  EXPECT_FALSE(menu());

  // The seconds of the run, from the start; the seconds at which the check
  // reported.
  int64_t seconde = 0;
  auto loop = [&](int seconden) {
    std::vector<int64_t> gemeld;
    for (int i = 0; i < seconden; ++i, ++seconde) {
      u_varia::TickNu = 100000 + 1000 * seconde;
      mdi->Hoofdtimers().Meldingen.clear();
      mdi->Cyclusstappen().VerwerkControleblokken();
      for (const std::string& m : mdi->Hoofdtimers().Meldingen)
        if (m == "Controle blok: Schaduwstation") gemeld.push_back(seconde);
    }
    return gemeld;
  };
  mdi->Cyclusstappen().ResetControleblokken(true);
  EXPECT_EQ(loop(12), (std::vector<int64_t>{9}));
  EXPECT_TRUE(blok->Knipperen);
  ASSERT_TRUE(menu());
  EXPECT_FALSE(item->isChecked());

  item->trigger();
  EXPECT_TRUE(loop(40).empty());
  EXPECT_FALSE(blok->Knipperen);
  ASSERT_TRUE(menu());
  EXPECT_TRUE(item->isChecked());

  item->trigger();
  EXPECT_EQ(loop(12), (std::vector<int64_t>{61}));
  ASSERT_TRUE(menu());
  EXPECT_FALSE(item->isChecked());
  blok->Controle = nullptr;
  mdi->Cyclusstappen().Controleblokken.clear();
}
