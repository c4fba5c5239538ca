// The wiring after a load, the reload of the database into the running
// program, taking one locomotive out of the run, and the windows that follow
// the train-type and logical-action editors.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Wissels.h"
#include "berichten.h"
#include "ringmodel.h"
#include "databasehulp.h"
#include "mdihulp.h"
#include "tabelhulp.h"
#include "u_f_baov.h"
#include "u_f_child.h"
#include "u_f_mdi_opbouw.h"
#include "u_lok.h"
#include "u_lok_positie.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn_blok.h"
#include "u_logica.h"

namespace {

using u_varfil::TFileAclo;

// ---- Wiring after a load: loco lists, switches, road crossings ----

using KoppelMdi = TestMdi;

// Builds a small run by hand instead of loading a database: three run records with ids 11 to 13,
// three blocks with ids 1 to 3, and tables for logical actions and road crossings that each test
// fills itself. Members are destroyed in reverse order of declaration, so mdi goes first, while
// the tables, the message catcher and the settings it was made with still exist; keep it last.
class Koppelwereld : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  TabelVervanger<TFileAclo> aclo{u_varfil::LijstAclo};
  TabelVervanger<u_varfil::TFileKpnt> kpnt{u_varfil::LijstKpnt};
  // Owns the run records; mdi.LokRijen holds the same pointers. A record that is freed elsewhere
  // must leave this list too.
  std::vector<u_lok::TLokRij*> rijen;
  KoppelMdi mdi;

  void SetUp() override {
    for (int32_t id : {11, 12, 13}) {
      u_lok::TLokRij* r = u_lok::MaakLokRij();
      r->LokId = id;
      r->Naam = "Loc " + std::to_string(id);
      rijen.push_back(r);
      mdi.LokRijen.push_back(r);
    }
    for (int32_t id : {1, 2, 3}) {
      auto* b = new u_varrdn::TBlok;
      b->Id = id;
      b->Nummer = static_cast<uint16_t>(id);
      mdi.Blokken.push_back(b);
    }
  }
  void TearDown() override {
    // The window outlives TearDown, so its list is emptied before the records it points to are
    // freed.
    mdi.LokRijen.clear();
    for (u_lok::TLokRij* r : rijen) u_lok::VernietigLokRij(r);
  }

  // The locomotives are given as text, ids separated by commas, the way the record stores them; a
  // test can change the text afterwards through the returned pointer.
  TFileAclo* Actie(int32_t id, uint8_t soort, const std::string& lokken) {
    TFileAclo* a = aclo.Voeg(id);
    a->actie = soort;
    a->startwaarde = 0;
    a->locomotief = lokken;
    return a;
  }
  // Looks the record up in the window's own list, so it follows removals: after loco 12 is taken
  // out it no longer finds it.
  u_lok::TLokRij* Rij(int32_t id) { return mdi.ZoekLok(id); }
};

TEST_F(Koppelwereld, ALogicalActionWatchesTheActiveLocosOfItsListAfterEveryLoad) {
  // Kind 1 watches locomotives, kind 20 (a clock time) does not.
  TFileAclo* lijst = Actie(1, 1, "11, 13,99,x");
  // The right kind with an empty list must give no locomotives at all, not all of them.
  TFileAclo* leeg = Actie(2, 1, "");
  TFileAclo* geenLokken = Actie(3, 20, "11");
  mdi.LogischeActies().BijwerkenTreintypeLijsten();
  // From "11, 13,99,x" only two remain: the space before 13 is skipped, 99 matches no run record
  // and x is not a number.
  EXPECT_EQ(mdi.LogischeActies().Omgeving().GeefLogischeLokken(lijst),
            (std::vector<u_lok::TLokRij*>{Rij(11), Rij(13)}));
  EXPECT_TRUE(mdi.LogischeActies().Omgeving().GeefLogischeLokken(leeg).empty());
  EXPECT_TRUE(mdi.LogischeActies().Omgeving().GeefLogischeLokken(geenLokken).empty());

  // The editor changed the list: the next load follows it, nothing stays.
  lijst->locomotief = "12,12";
  leeg->locomotief = "13";
  mdi.LogischeActies().BijwerkenTreintypeLijsten();
  // "12,12" names the same loco twice but yields it once, and 11 and 13 of the previous pass are
  // gone.
  EXPECT_EQ(mdi.LogischeActies().Omgeving().GeefLogischeLokken(lijst), std::vector<u_lok::TLokRij*>{Rij(12)});
  EXPECT_EQ(mdi.LogischeActies().Omgeving().GeefLogischeLokken(leeg), std::vector<u_lok::TLokRij*>{Rij(13)});
}

TEST_F(Koppelwereld, ASwitchFollowsTheActionItSetsElseShowsTheOneItNames) {
  // One combination of the two ids on the switch. The action it sets takes precedence: with 1 and
  // 2 both filled in, action 1 gets the switch and action 2 gets no indication.
  struct Geval {
    int32_t logActie, logActieToon;
    ::Wissels::TSchakelaar* verwachtVolgt1;    // the switch that follows action 1
    ::Wissels::TSchakelaar* verwachtToont2;    // the switch that shows action 2
  };
  ::Wissels::TSchakelaar s;
  TFileAclo* een = Actie(1, 0, "");
  TFileAclo* twee = Actie(2, 0, "");
  const std::vector<::Wissels::TWisselPre*> elementen{&s};
  // The window keeps only a pointer to this local vector, so it has to be set back to null before
  // the test ends.
  mdi.Elementen = &elementen;
  const std::vector<Geval> gevallen = {
      {1, 0, &s, nullptr}, {0, 2, nullptr, &s}, {1, 2, &s, nullptr},
      {-1, 2, nullptr, &s}, {0, 0, nullptr, nullptr}, {7, 0, nullptr, nullptr},
  };
  ::Wissels::TSchakelaar oud;
  // The same switch and actions serve every case, so each pass first plants a link to another
  // switch. A null result then proves that the wiring cleared the old link, not merely that
  // nothing was ever set.
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.logActie) + "/" + std::to_string(g.logActieToon));
    // Links of the previous load are let go first.
    mdi.LogischeActies().Logica(een).Schakelaar = &oud;
    mdi.LogischeActies().Logica(twee).IndicatieSchakelaar = &oud;
    s.LogActie = g.logActie;
    s.LogActieToon = g.logActieToon;
    mdi.LogischeActies().BijwerkenTreintypeLijsten();
    // An id of 7 matches no action and -1 counts as not filled in, so -1 with 2 still lets action
    // 2 show the switch.
    EXPECT_EQ(mdi.LogischeActies().Logica(een).Schakelaar, g.verwachtVolgt1);
    EXPECT_EQ(mdi.LogischeActies().Logica(twee).IndicatieSchakelaar, g.verwachtToont2);
    EXPECT_EQ(mdi.LogischeActies().Logica(twee).Schakelaar, nullptr);
  }
  // Without the layout overview no switch is linked.
  mdi.Elementen = nullptr;
  mdi.LogischeActies().BijwerkenTreintypeLijsten();
  EXPECT_EQ(mdi.LogischeActies().Logica(een).Schakelaar, nullptr);
  // The switches are locals of this test while mdi lives on until the fixture goes; clearing the
  // states here leaves no entry that could still point to them.
  mdi.LogischeActies().LogicaStanden.clear();
}

TEST_F(Koppelwereld, TheBlocksOfARoadCrossingStartDarkAndFollowIt) {
  // Of the four block fields only 1 and 3 name a block. The 0 and the -2 must be passed over, and
  // -2 in particular must not end up at block 2.
  u_varfil::TFileKpnt* k = kpnt.Voeg(5);
  k->blokid1 = 1;
  k->blokid2 = 0;
  k->blokid3 = -2;
  k->blokid4 = 3;
  u_varfil::TFileKpnt* ander = kpnt.Voeg(6);
  ander->blokid1 = 9;  // no such block
  // Every block starts at a value other than 0, so a 0 afterwards can only come from the wiring.
  for (u_varrdn::TBlok* b : mdi.Blokken) b->SeinStand = 3;
  mdi.LogischeActies().BijwerkenTreintypeLijsten();
  for (int32_t id : {1, 3}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(mdi.ZoekBlok(id)->SeinStand, 0);
    EXPECT_EQ(mdi.ZoekBlok(id)->Overweg, k);
  }
  // Block 2 belongs to no crossing and keeps both its signal value and its empty link.
  EXPECT_EQ(mdi.ZoekBlok(2)->SeinStand, 3);
  EXPECT_EQ(mdi.ZoekBlok(2)->Overweg, nullptr);
}

// ---- Taking a locomotive out of the run ----

TEST_F(Koppelwereld, ARemovedLocoLeavesEveryListAndATrailingUnitUncouplesItsLeader) {
  u_lok::TLokRij* leider = Rij(11);
  u_lok::TLokRij* volger = Rij(12);
  leider->TractieRol = 1;
  leider->Tractie = {volger};
  // As set up here, role 1 is the leader and role 2 the trailing unit, with the link laid in both
  // directions; the removal has to undo the leader's side.
  volger->TractieRol = 2;
  volger->Leider = leider;
  // A block can refer to a loco that is not standing in it, so this pointer must be cleared as
  // well or it would dangle.
  mdi.ZoekBlok(2)->VerwachteLok = volger;
  // Without this, TearDown would free the record a second time.
  rijen.erase(std::find(rijen.begin(), rijen.end(), volger));  // freed by the removal

  mdi.LokRijenDeel().VerwijderActieveLok(volger);
  EXPECT_EQ(mdi.LokRijen, (std::vector<u_lok::TLokRij*>{leider, Rij(13)}));
  EXPECT_EQ(mdi.ZoekLok(12), nullptr);
  EXPECT_EQ(mdi.ZoekBlok(2)->VerwachteLok, nullptr);
  // The leader pulled only this one unit, so with its list empty it falls back from role 1 to 0, a
  // single locomotive.
  EXPECT_EQ(leider->TractieRol, 0);
  EXPECT_TRUE(leider->Tractie.empty());

  // A locomotive that is not in the run is left alone.
  u_lok::TLokRij* vreemd = u_lok::MaakLokRij();
  mdi.LokRijenDeel().VerwijderActieveLok(vreemd);
  EXPECT_EQ(mdi.LokRijen.size(), 2u);
  // The removal did not take this record over, so the test still has to free it.
  u_lok::VernietigLokRij(vreemd);
}

// ---- Windows that follow the train-type and logical-action editors ----

class KeuzeVenster : public u_f_child::Tf_child {
 public:
  // The object name is what tells the window under test which child this is, so it must match the
  // names used there exactly.
  KeuzeVenster(QMdiArea* area, const char* naam) : Tf_child(area) { setObjectName(naam); }
  // The parameter of each refresh message, in order of arrival; it says which choices are to be
  // read again.
  std::vector<intptr_t> Ontvangen;

 protected:
  bool event(QEvent* e) override {
    // The cast to the message type is valid only after this check on the event type; other events
    // pass through untouched.
    if (e->type() == static_cast<QEvent::Type>(u_f_mdi::Tf_mdi::WM_KeuzesBijwerken))
      Ontvangen.push_back(static_cast<platform::TBericht*>(e)->WParam);
    return Tf_child::event(e);
  }
};

TEST(AfhankelijkeVensters, TheFixedRouteAndStationTrackWindowsRefreshTheirChoices) {
  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  struct Geval {
    const char* editor;
    std::vector<intptr_t> vasteRoute, stationsspoor;
  };
  // A change of train types concerns both windows, one of logical actions only the fixed route
  // window, and one of locomotives neither.
  const std::vector<Geval> gevallen = {
      {"f_type", {u_f_mdi::Tf_mdi::kKeuzeTreintypes}, {u_f_mdi::Tf_mdi::kKeuzeTreintypes}},
      {"f_aclo", {u_f_mdi::Tf_mdi::kKeuzeLogischeActies}, {}},
      {"f_loko", {}, {}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.editor);
    // A new main window for each case, so no message from an earlier editor can be counted.
    TestMdi mdi;
    mdi.MaakMdiArea();
    auto* route = new KeuzeVenster(mdi.MdiArea, "f_dvhe");
    auto* spoor = new KeuzeVenster(mdi.MdiArea, "f_spst");
    auto* ander = new KeuzeVenster(mdi.MdiArea, "f_blok");
    QObject editor;
    editor.setObjectName(g.editor);
    mdi.BijwerkenAfhankelijkeWindows(&editor);
    // No event loop runs between the call and these checks, so the messages must be delivered
    // during the call itself.
    EXPECT_EQ(route->Ontvangen, g.vasteRoute);
    EXPECT_EQ(spoor->Ontvangen, g.stationsspoor);
    EXPECT_TRUE(ander->Ontvangen.empty());
  }
  // Without any such window open nothing happens.
  TestMdi mdi;
  QObject editor;
  editor.setObjectName("f_type");
  // This main window never got its MDI area, and the next call passes no editor either; both must
  // simply return.
  mdi.BijwerkenAfhankelijkeWindows(&editor);
  mdi.BijwerkenAfhankelijkeWindows(nullptr);
}

// ---- The reload on the ring database (tests/app/data/ring, see test_ring.cpp) ----

class HerlaadMdi : public u_f_mdi::Tf_mdi {
 public:
  using Tf_mdi::HerlaadGegevens;
  // Puts its own build step object in place of the default one, so the test can look in at a point
  // halfway through the load.
  HerlaadMdi() { ZetOpbouwVenster(std::make_unique<Venster>(*this)); }
  // The state of the menu "Onderhouden" while the run records are made.
  std::vector<bool> OnderhoudenTijdensLaden;

 private:
  // Notes the menu's state before handing on to the normal filling, so the load itself runs
  // unchanged. When there is no such menu nothing is noted.
  struct Venster : TOpbouwVenster {
    explicit Venster(HerlaadMdi& m) : TOpbouwVenster(m), t(m) {}
    HerlaadMdi& t;
    void LokOverzichtVullen() override {
      if (QAction* menu = t.OnderhoudenMenu()) t.OnderhoudenTijdensLaden.push_back(menu->isEnabled());
      TOpbouwVenster::LokOverzichtVullen();
    }
  };
};

class Herladen : public testhulp::RingModelTest<HerlaadMdi> {
 protected:
  // Gives a recognisable text when the file cannot be read, so a missing save shows up in a failed
  // comparison.
  std::string Save() { return platform::LeesBestand(u_varia::BasisDir + "/ring/save.txt").value_or("<geen>"); }
};

TEST_F(Herladen, ARebuildFromTheMenuPutsTheLocoBackWhereItStood) {
  mdi->f_over = &overzicht;
  // The menu has to exist before the rebuild, otherwise its state during the load would not be
  // noted.
  mdi->m_onderhouden = mdi->menuBar()->addMenu("&Onderhouden");
  QMenu* onderhouden = mdi->m_onderhouden;
  Plaats();
  const size_t blokken = mdi->Blokken.size();
  mdi->ma_opnieuwClick(mdi.get());
  EXPECT_EQ(mdi->Blokken.size(), blokken);
  ASSERT_EQ(mdi->LokRijen.size(), 1u);
  // Loco and blocks are looked up again after the rebuild, since block pointers from before it
  // would point into the freed model.
  EXPECT_EQ(Arend()->HuidigBlok, Blok(1));
  EXPECT_EQ(Blok(1)->Lok, Arend());
  EXPECT_EQ(Arend()->VorigBlok, Blok(4));
  EXPECT_EQ(overzicht.regels, std::vector<u_lok::TLokRij*>{Arend()});
  // The maintenance menu was off while the data were read, and is back.
  EXPECT_EQ(mdi->OnderhoudenTijdensLaden, std::vector<bool>{false});
  EXPECT_TRUE(onderhouden->menuAction()->isEnabled());
  EXPECT_TRUE(mdi->OverzichtBijwerken);
  EXPECT_FALSE(mdi->ModelVrijgegeven());
  mdi->f_over = nullptr;
}

TEST_F(Herladen, ADeferredReloadFreesAStandingModelFirst) {
  // "$$0": the message timer asks for the reload without a teardown of its own.
  const size_t blokken = mdi->Blokken.size();
  const size_t punten = mdi->Bezetmeldpunten.size();
  mdi->VoegMeldingToe("$$0");
  // The message itself already switches the overview's updating off; the reload has to switch it
  // on again.
  EXPECT_FALSE(mdi->OverzichtBijwerken);
  // Called directly in place of the timer, with the old model still standing. If that were not
  // freed first, blocks and detectors would be there twice and the counts below would differ.
  mdi->HerlaadGegevens(false);
  EXPECT_EQ(mdi->Blokken.size(), blokken);
  EXPECT_EQ(mdi->Bezetmeldpunten.size(), punten);
  EXPECT_EQ(mdi->LokRijen.size(), 1u);
  EXPECT_TRUE(mdi->OverzichtBijwerken);
  EXPECT_FALSE(mdi->ModelVrijgegeven());
}

TEST_F(Herladen, OnlyTheFunctionsKeepTheStatesOfTheFunctionsThatStay) {
  u_varfil::TFileLoko* loko = u_varfil::ZoekRecord(Arend()->LokId, u_varfil::LijstLoko);
  ASSERT_NE(loko, nullptr);
  auto functie = [](char letter, const char* naam) {
    // The fields are separated by the character 0x1b and the functions by 0xff. The literals are
    // split because a hexadecimal escape takes in every hex digit that follows, so a 0 written
    // directly after it would become part of the escape.
    return std::string(1, letter) + "\x1b" "0\x1b" "0\x1b" " \x1b" "0\x1b" + naam;
  };
  // Keys that are digits count as no numbered function, on every system.
  loko->func = functie('1', "Licht") + "\xff" + functie('2', "Hoorn");
  mdi->OpbouwVenster().LeesLokFuncties();
  u_lok::TLokRij* rij = Arend();
  ASSERT_EQ(rij->Functies.count("1"), 1u);
  ASSERT_EQ(rij->Functies.count("2"), 1u);
  rij->Functies["1"]->Aan = true;
  // Wished on but not yet reported on: the two values differ on purpose, to show which one
  // survives the second reading.
  rij->Functies["1"]->AanGemeld = false;
  rij->Functies["1"]->RichtingKeuze = 2;
  rij->Functies["2"]->Aan = true;

  // The editor dropped 2 and added 3.
  loko->func = functie('1', "Licht") + "\xff" + functie('3', "Rook");
  mdi->OpbouwVenster().LeesLokFuncties();
  ASSERT_EQ(rij->Functies.size(), 2u);
  const u_lok::TLokFunc& a = *rij->Functies.at("1");
  EXPECT_TRUE(a.Aan);
  EXPECT_TRUE(a.AanGemeld);  // as it was wished
  EXPECT_EQ(a.RichtingKeuze, 2);
  // A function that is new in the list starts off, although the dropped function 2 was on.
  EXPECT_FALSE(rij->Functies.at("3")->Aan);
  EXPECT_EQ(rij->Functies.count("2"), 0u);
}

TEST_F(Herladen, TheCloseSavesOnceAndTheTeardownDoesNotOverwriteIt) {
  mdi->f_over = &overzicht;
  Plaats();
  bool vrijgeven = false;
  mdi->FormClose(mdi.get(), vrijgeven);
  ASSERT_TRUE(vrijgeven);
  const std::string bewaard = Save();
  // Guards the comparison below: without a real save line, two missing files would also count as
  // equal.
  ASSERT_NE(bewaard.find("LSAV\t"), std::string::npos);
  // What happens after the close's save is no longer the run's state.
  u_lok::ZetInBlok(Arend(), Blok(3));
  // The loco now stands in block 3 and no longer in 1, so a second save during the teardown would
  // change the file.
  ASSERT_TRUE(mdi->VerwijderModel(false));
  EXPECT_EQ(Save(), bewaard);
  mdi->f_over = nullptr;
}

TEST(HerladenBesturing, AReloadWhileTheControlThreadRunsIsRefused) {
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  struct Mdi : TestMdi {
    using Tf_mdi::HerlaadGegevens;
    using Tf_mdi::ZetOverzichtBijwerken;
  } mdi;
  mdi.ma_centrale->trigger();
  // Waits for three control cycles, so the thread is really running when the reload is asked for.
  ASSERT_TRUE(PompTot([&] { return mdi.Cycli >= 3; })) << vanger.Teksten();
  // Switched off beforehand, as a deferred reload would find it; the refusal must switch it on
  // again, or the overview would stay frozen.
  mdi.ZetOverzichtBijwerken(false);
  mdi.HerlaadGegevens(false);
  EXPECT_TRUE(mdi.BesturingBezig());
  EXPECT_FALSE(mdi.ModelVrijgegeven());
  EXPECT_TRUE(mdi.OverzichtBijwerken);
  // The refusal may arrive as a message or as a log line; either one will do.
  EXPECT_TRUE(vanger.Bevat("Herladen gegevens: niet mogelijk terwijl de communicatie loopt") ||
              std::any_of(vanger.logregels.begin(), vanger.logregels.end(), [](const std::string& r) {
                return r.find("Herladen gegevens: niet mogelijk") != std::string::npos;
              }));
}

}  // namespace
