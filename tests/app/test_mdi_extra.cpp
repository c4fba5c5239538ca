// The main window's side of the external panels (a panel whose build fails,
// the block buttons, the routes the active panels switch off) and its
// command-station services: the ECoS MFX import, the DINAMO 3.0 module
// numbers and starting the loco of a hand controller.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "databasehulp.h"
#include "mdihulp.h"
#include "tabelhulp.h"
#include "u_varfil_overig.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_delen.h"
#include "u_tableaus.h"
#include "u_varrdn_tableau.h"

namespace {

using u_varrdn::TBlok;
using u_varrdn::TExternTableau;

// ---- External panels ----

struct PaneelMdi : TestMdi {
  // The default of -1 matches none of the panels in these tests, so the build fails only where a
  // test sets an id.
  int32_t faaltBijId = -1;   // the panel whose action links fail
  class FaalVenster : public TTableauVenster {
   public:
    // Keeps a reference to the id instead of a copy. This object is made in the constructor of
    // PaneelMdi, while the id is still -1; a copy would miss the value that a test sets later.
    explicit FaalVenster(PaneelMdi& Mdi) : TTableauVenster(Mdi), faaltBijId_(Mdi.faaltBijId) {}
    void KoppelTableauActies(TExternTableau* t) override {
      // The real linking is done first and the failure comes after it, so the panel already has
      // links elsewhere when its build breaks off. Throwing first would leave the clean-up with
      // nothing to undo.
      TTableauVenster::KoppelTableauActies(t);
      if (t->Id == faaltBijId_) throw std::runtime_error("geen geheugen meer");
    }

   private:
    const int32_t& faaltBijId_;
  };
  PaneelMdi() { ZetTableauVenster(std::make_unique<FaalVenster>(*this)); }
};

// Selectrix detectors 11..18 and 21..28 (internal 9..24), blocks 5 and 7
// with their own buttons 11 and 12.
struct PaneelOpzet {
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  // The replaced tables are declared before the window, so they are in place when it is built and
  // are put back only after it is gone.
  TabelVervanger<u_varfil::TFileTabl> tabl{u_varfil::LijstTabl};
  TabelVervanger<u_varfil::TFileAclo> aclo{u_varfil::LijstAclo};
  PaneelMdi mdi;
  TBlok *b5, *b7;

  PaneelOpzet() {
    auto* module = new u_varrdn::TBezetmelder;
    mdi.Bezetmelders.push_back(module);
    // Must agree with the loop below: the internal numbers start at 9, so detector 11 is internal
    // 9, 18 is 16, 21 is 17 and 28 is 24.
    mdi.EersteBezetNr = 9;
    for (int n = 9; n <= 24; ++n) {
      auto* p = new u_varrdn::TBezet;
      p->Nummer = n;
      p->Module = module;
      mdi.Bezetmeldpunten.push_back(p);
    }
    // The blocks come after the detectors, because Blok looks up the detector of its button and
    // uses it straight away.
    b5 = Blok(50, 5, 11);
    b7 = Blok(70, 7, 12);
  }
  TBlok* Blok(int32_t id, uint16_t nummer, int knop) {
    auto* b = new TBlok;
    b->Id = id;
    b->Nummer = nummer;
    b->Bezetmeldpunt = std::to_string(knop);
    mdi.Blokken.push_back(b);
    // Looks the button up by its outside number (11, not the internal 9) and makes the block react
    // to it, so a change on that detector reaches the block.
    mdi.GeefBezet(knop)->VoegActieToe(b);
    return b;
  }
  // Adds a panel row. The text in blokken lists block ids (50), not block numbers (5); punt is the
  // outside number of the switch that activates the panel, with 0 for a panel without one; routes
  // is a comma-separated list that may contain spaces.
  u_varfil::TFileTabl* Paneel(int32_t id, const char* naam, const char* blokken, int32_t punt,
                              const char* routes = "") {
    u_varfil::TFileTabl* r = tabl.Voeg(id);
    r->omschrijving = naam;
    r->blokken = blokken;
    r->bztpunt = punt;
    r->treinroute = routes;
    return r;
  }
  // Adds an action row that refers to a panel by its id. Building the panels turns that id into a
  // pointer in the model, which is the link that must disappear when the build fails.
  u_varfil::TFileAclo* Kijker(int32_t id, int32_t paneel) {
    u_varfil::TFileAclo* a = aclo.Voeg(id);
    a->actie = 58;
    a->tabl = paneel;
    return a;
  }
};

}  // namespace

TEST(Paneelopbouw, APanelWhoseBuildFailsLeavesNoLinkToItAndIsNamed) {
  PaneelOpzet o;
  o.Paneel(3, "Station", "50", 18);
  o.Paneel(4, "Haven", "70", 17);
  u_varfil::TFileAclo* opStation = o.Kijker(1, 3);
  u_varfil::TFileAclo* opHaven = o.Kijker(2, 4);
  // Set after the rows are made but before the build; "Station" then fails while "Haven", built
  // after it, must not suffer.
  o.mdi.faaltBijId = 3;

  o.mdi.Tableaus().MaakExterneTableaus();
  // Only the panel that succeeded is in the list, so "Haven" is found at index 0 although its row
  // came second.
  ASSERT_EQ(o.mdi.ExterneTableaus.size(), 1u);
  TExternTableau* haven = o.mdi.ExterneTableaus[0];
  EXPECT_EQ(haven->Omschrijving, "Haven");
  EXPECT_EQ(o.mdi.Model().Koppeling(opHaven).Tableau, haven);
  // The freed panel is named nowhere: not by its switch, not by its action.
  u_varrdn::TBezet* schakelaar = o.mdi.GeefBezet(18);
  // A detector without followers may have no list or an empty one, and both are accepted.
  EXPECT_TRUE(!schakelaar->Volgers || schakelaar->Volgers->empty());
  EXPECT_EQ(o.mdi.Model().Koppeling(opStation).Tableau, nullptr);
  EXPECT_TRUE(o.vanger.Bevat("De volgende onderdelen konden niet worden aangemaakt en zijn overgeslagen:\n"
                             "- tabel TABL, extern tableau \"Station\" (id 3): geen geheugen meer"))
      << o.vanger.Teksten();

  // Its switch still reports; the panel that was built still works.
  schakelaar->VerwerkBezetWijziging(true);
  // On and then off, so both directions pass the followers of this switch; a pointer left to the
  // freed panel would be used here.
  schakelaar->VerwerkBezetWijziging(false);
  o.mdi.GeefBezet(17)->VerwerkBezetWijziging(true);
  EXPECT_TRUE(haven->Actief);
  // Activating a panel makes it the holder of its blocks: block 7 now points to "Haven".
  EXPECT_EQ(o.b7->Tableau, haven);
}

TEST(Paneelopbouw, AllPanelsBuiltReportNothing) {
  PaneelOpzet o;
  o.Paneel(3, "Station", "50", 18);
  o.Paneel(4, "Zonder schakelaar", "70", 0);
  o.mdi.Tableaus().MaakExterneTableaus();
  ASSERT_EQ(o.mdi.ExterneTableaus.size(), 2u);
  // A row with switch 0 gives a panel without a detector, marked for activation by hand. That is a
  // normal build and reports nothing.
  EXPECT_TRUE(o.mdi.ExterneTableaus[1]->HandActivering);
  EXPECT_EQ(o.mdi.ExterneTableaus[1]->Meldpunt, nullptr);
  EXPECT_TRUE(o.vanger.berichten.empty()) << o.vanger.Teksten();
}

TEST(Paneelknoppen, AButtonGoesToTheActivePanelThatHoldsTheBlockElseToTheBlock) {
  PaneelOpzet o;
  o.Paneel(3, "Station", "50", 18);
  o.mdi.Tableaus().MaakExterneTableaus();
  TExternTableau* t = o.mdi.ExterneTableaus[0];

  // No panel active: the blocks keep their own button state.
  o.mdi.GeefBezet(11)->VerwerkBezetWijziging(true);
  // Block 7 is on no panel in this test, so its button always works on the block itself, before
  // and after "Station" becomes active.
  o.mdi.GeefBezet(12)->VerwerkBezetWijziging(true);
  EXPECT_TRUE(o.b5->TableauSchakelaar);
  EXPECT_TRUE(o.b7->TableauSchakelaar);
  EXPECT_TRUE(t->Geselecteerd.empty());
  o.mdi.GeefBezet(11)->VerwerkBezetWijziging(false);
  o.mdi.GeefBezet(12)->VerwerkBezetWijziging(false);
  EXPECT_FALSE(o.b5->TableauSchakelaar);

  // Active: the panel takes the press of its block, not that of block 7.
  o.mdi.GeefBezet(18)->VerwerkBezetWijziging(true);
  o.mdi.GeefBezet(11)->VerwerkBezetWijziging(true);
  // The same press that set the state of block 5 earlier now lands in the panel's selection,
  // because detector 18 has made "Station" active and it holds block 5.
  EXPECT_EQ(t->Geselecteerd, std::vector<TBlok*>{o.b5});
  o.mdi.GeefBezet(12)->VerwerkBezetWijziging(true);
  EXPECT_EQ(t->Geselecteerd, std::vector<TBlok*>{o.b5});
  EXPECT_TRUE(o.b7->TableauSchakelaar);

  // Called directly, since a detector always passes a block along. The selection made above must
  // survive it.
  o.mdi.Tableaus().VerwerkTableauKnop(nullptr, true);   // no block: nothing
  EXPECT_EQ(t->Geselecteerd, std::vector<TBlok*>{o.b5});
}

TEST(Paneelknoppen, TheRoutesOfTheActivePanelsAreSwitchedOffEachOnce) {
  PaneelOpzet o;
  o.Paneel(3, "Station", "50", 18, "3,4");
  o.Paneel(4, "Haven", "70", 17, "4, 5,3");
  o.Paneel(5, "Ook haven", "70", 16, "5");
  o.mdi.Tableaus().MaakExterneTableaus();
  struct Stap {
    int punt;
    bool aan;
    const char* routes;
  };
  // The steps build on each other. With "Station" on, the text is "3,4"; "Haven" holds 4, 5 and 3,
  // of which only 5 is new, giving "3,4,5". Once "Station" is off, the text is made up from
  // "Haven" alone, in its own order and without the space: "4,5,3". When "Haven" lets go of block
  // 7, the list is empty and the panel on 16 can be activated after all.
  for (const Stap& s : {Stap{18, true, "3,4"}, Stap{17, true, "3,4,5"}, Stap{18, false, "4,5,3"},
                        Stap{16, true, "4,5,3"},   // refused: its block is held by "Haven"
                        Stap{17, false, ""}, Stap{16, true, "5"}}) {
    o.mdi.GeefBezet(s.punt)->VerwerkBezetWijziging(s.aan);
    EXPECT_EQ(o.mdi.UitgeschakeldeVarRoutes, s.routes) << s.punt << " " << s.aan;
  }
}

// ---- ECoS MFX import ----

namespace {

struct EcosMdi : TestMdi {
  std::vector<ToviComm::TEcosLoc> locs;
  // One line for each call, as "id address protocol", so that both the order and the arguments can
  // be compared at once.
  std::vector<std::string> protocollen;
  // The station's loco list is the test's locs; the protocols told are recorded.
  struct Haken : TestHaken {
    explicit Haken(EcosMdi& m) : TestHaken(m), e(m) {}
    EcosMdi& e;
    std::vector<ToviComm::PEcosLoc> GeefEcosLocs() override {
      std::vector<ToviComm::PEcosLoc> uit;
      // The pointers go straight into the test's own vector. They hold only until locs is given
      // new contents or grows, so a changed list has to be fetched again.
      for (auto& l : e.locs) uit.push_back(&l);
      return uit;
    }
    void EcosZetLocProtocol(uint16_t id, uint16_t adres, const std::string& p) override {
      e.protocollen.push_back(std::to_string(id) + " " + std::to_string(adres) + " " + p);
    }
  };
  // Puts the recording hooks in place of the standard ones; the import reaches the list above
  // through CentraleHaken().
  EcosMdi() { ZetCentraleHaken(std::make_unique<Haken>(*this)); }
};

ToviComm::TEcosLoc EcosLoc(uint16_t id, int adres, const char* naam, const char* protocol) {
  ToviComm::TEcosLoc l;
  l.Id = id;
  l.Adres = adres;
  l.Naam = naam;
  l.Protocol = protocol;
  return l;
}

std::string LeesTekst(const std::string& pad) {
  QFile f(QString::fromStdString(pad));
  // A file that cannot be opened reads as empty text, so a search in it finds nothing and the
  // expectation fails instead of passing unnoticed.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

bool SchrijfTekst(const std::string& pad, const std::string& tekst) {
  QFile f(QString::fromStdString(pad));
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(tekst.data(), static_cast<qint64>(tekst.size())) >= 0;
}

}  // namespace

TEST(EcosImport, MfxLocosAreMatchedOrAddedAndTheFileIsWrittenOnlyOnAChange) {
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TestDatabase database{"ring"};
  ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
  const int ecosType = u_varia::EcosTypeId;
  // With no ECoS train type set, a new loco has to take its type from the first record of the type
  // list, which is checked below. The old value is put back at the end because it is a global.
  u_varia::EcosTypeId = -1;
  ASSERT_EQ(u_varfil::LijstLoko->Count(), 1);
  u_varfil::TFileLoko* arend = u_varfil::LijstLoko->Records(0);
  // The existing loco is inactive and has no ECoS id from this test, but its short name, address
  // 20 and MFX match the first loco of the station, so it must be recognised and not added again.
  arend->actief = false;
  arend->kortoms = "Arend K";
  arend->decodernr = 20;
  arend->stapid = "MFX";
  const std::string bestand = u_varia::BasisDir + "/ring/zord.dba";

  EcosMdi mdi;
  // Four cases: one that matches the record above, one that is new, one with another protocol and
  // one without an address. Only the first two may have an effect, which leaves two records in the
  // list.
  mdi.locs = {EcosLoc(1001, 20, "Arend K", "MFX"), EcosLoc(1002, 30, "BR 151", "MFX"),
              EcosLoc(1003, 40, "Dcc loc", "DCC"), EcosLoc(1004, 0, "Zonder adres", "MFX")};
  mdi.CentraleHaken().ImporteerEcosMfxLokken();

  ASSERT_EQ(u_varfil::LijstLoko->Count(), 2);
  EXPECT_EQ(arend->ecosid, 1001);
  u_varfil::TFileLoko* nieuw = nullptr;
  // Looks for the record that is not the known one, so the test does not depend on where the list
  // puts a new loco.
  for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i)
    if (u_varfil::LijstLoko->Records(i) != arend) nieuw = u_varfil::LijstLoko->Records(i);
  ASSERT_NE(nieuw, nullptr);
  EXPECT_EQ(nieuw->naam, "BR 151");
  EXPECT_EQ(nieuw->kortoms, "BR 151");
  EXPECT_EQ(nieuw->stapid, "MFX");
  EXPECT_EQ(nieuw->decodernr, 30);
  EXPECT_EQ(nieuw->ecosid, 1002);
  EXPECT_FALSE(nieuw->actief);
  EXPECT_FALSE(nieuw->elektrisch);
  EXPECT_FALSE(nieuw->ijksnelheid);
  EXPECT_EQ(nieuw->TypeID, u_varfil::LijstType->Records(0)->id);
  // The station is told the protocol for the matched loco as well as for the new one, but not for
  // the two that were passed over.
  EXPECT_EQ(mdi.protocollen, (std::vector<std::string>{"1001 20 MFX", "1002 30 MFX"}));
  EXPECT_NE(LeesTekst(bestand).find("BR 151"), std::string::npos);

  // The same data again: nothing changes, the file is left alone.
  ASSERT_TRUE(SchrijfTekst(bestand, "ongewijzigd"));
  mdi.protocollen.clear();
  mdi.CentraleHaken().ImporteerEcosMfxLokken();
  EXPECT_EQ(u_varfil::LijstLoko->Count(), 2);
  EXPECT_TRUE(mdi.protocollen.empty());
  // The marker text is no valid table, so any write of the file, even with the same records, would
  // have replaced it.
  EXPECT_EQ(LeesTekst(bestand), "ongewijzigd");

  // A renamed loco keeps its record (by ECoS id and address) and is written.
  mdi.locs[1].Naam = "BR 151 rood";
  mdi.CentraleHaken().ImporteerEcosMfxLokken();
  EXPECT_EQ(u_varfil::LijstLoko->Count(), 2);
  // The short name follows the station, while the full name keeps what it was given when the loco
  // was added.
  EXPECT_EQ(nieuw->kortoms, "BR 151 rood");
  EXPECT_EQ(nieuw->naam, "BR 151");
  EXPECT_NE(LeesTekst(bestand).find("BR 151 rood"), std::string::npos);
  u_varia::EcosTypeId = ecosType;
}

TEST(EcosImport, NothingWithoutTrainTypes) {
  StandaardInstellingen standaard;
  TabelVervanger<u_varfil::TFileType> types{u_varfil::LijstType};
  TabelVervanger<u_varfil::TFileLoko> lokken{u_varfil::LijstLoko};
  EcosMdi mdi;
  // A loco that would be added if there were a type for it; the empty type table alone keeps it
  // out.
  mdi.locs = {EcosLoc(1002, 30, "BR 151", "MFX")};
  mdi.CentraleHaken().ImporteerEcosMfxLokken();
  EXPECT_EQ(u_varfil::LijstLoko->Count(), 0);
  EXPECT_TRUE(mdi.protocollen.empty());
}

// ---- DINAMO 3.0 module numbers ----

TEST(Dinamo3, BlockCardsGetNumberOneAndTheLastOtherPartIsExpandedIntoFour) {
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  TestDatabase database{"ring"};
  ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
  // Replaced after the database is opened, so that the module table holds just the four rows made
  // below.
  TabelVervanger<u_varfil::TFileBztm> bztm{u_varfil::LijstBztm};
  // Gives a row the same value in Nummer and EersteNr; 0 stands for a module that has not been
  // numbered yet.
  auto deel = [&](int32_t id, const char* soort, uint16_t nummer) {
    u_varfil::TFileBztm* r = bztm.Voeg(id);
    r->Soort = soort;
    r->Nummer = nummer;
    r->EersteNr = nummer;
    return r;
  };
  u_varfil::TFileBztm* dbl = deel(1, "DBL", 0);
  u_varfil::TFileBztm* dbl2 = deel(2, "DBL", 5);
  u_varfil::TFileBztm* dba = deel(3, "DBA", 0);
  deel(4, "DRM", 0);
  TestMdi mdi;
  mdi.ZetDinamo3Onderdelen();

  EXPECT_EQ(dbl->Nummer, 1);
  // A number already given is kept; only the block card with 0 is changed to 1.
  EXPECT_EQ(dbl2->Nummer, 5);
  EXPECT_EQ(dba->Nummer, 1);
  EXPECT_EQ(dba->EersteNr, 1);
  // Four rows plus three copies. The DBA row itself becomes number 1 and its copies take 2, 3 and
  // 4; the DRM row is not copied.
  ASSERT_EQ(u_varfil::LijstBztm->Count(), 7);
  std::vector<std::string> kopieen;
  // The test made ids 1 to 4, so a higher id marks a copy. The texts are sorted afterwards because
  // the order of the copies in the table does not matter.
  for (int i = 0; i < u_varfil::LijstBztm->Count(); ++i)
    if (const u_varfil::TFileBztm* r = u_varfil::LijstBztm->Records(i); r->id > 4)
      kopieen.push_back(r->Soort + " " + std::to_string(r->Nummer) + "/" + std::to_string(r->EersteNr));
  std::sort(kopieen.begin(), kopieen.end());
  EXPECT_EQ(kopieen, (std::vector<std::string>{"DBA 2/2", "DBA 3/3", "DBA 4/4"}));

  // Once numbered, nothing more happens.
  mdi.ZetDinamo3Onderdelen();
  // The first call left the DBA row with number 1, so a second call must not expand it again;
  // otherwise the table would grow with every call.
  EXPECT_EQ(u_varfil::LijstBztm->Count(), 7);
}

// ---- Starting the loco of a hand controller ----

namespace {

struct HandOpzet {
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TabelVervanger<u_varfil::TFileHand> hand{u_varfil::LijstHand};
  TestMdi mdi;
  Lokken lokken{"Een", "Twee", "Drie"};
  TBlok *b5, *b7;

  HandOpzet() {
    b5 = Blok(50, 5);
    b7 = Blok(70, 7);
    // The window must know all three locos, including those without a controller, as the default
    // loco is one of them.
    mdi.LokRijen = {lokken[0], lokken[1], lokken[2]};
  }
  TBlok* Blok(int32_t id, uint16_t nummer) {
    auto* b = new TBlok;
    b->Id = id;
    b->Nummer = nummer;
    mdi.Blokken.push_back(b);
    return b;
  }
  u_varfil::TFileHand* Regelaar(int32_t id, u_lok::TLokRij* lok) {
    u_varfil::TFileHand* c = hand.Voeg(id);
    c->Lok = lok;
    // The link is kept on both sides, from controller to loco and back. Setting only one would
    // give a state in which detaching cannot be checked.
    if (lok) lok->Handregelaar = c;
    return c;
  }
};

}  // namespace

TEST(HandStart, TheOneStandingLocoOfTheControllersIsPlacedAndSent) {
  struct Geval {
    const char* naam;
    int regelaars;        // controllers, each with its own standing loco
    int gegeven;          // index of the controller given, -1 none
    bool standaard;       // the third loco given as the default
    int gestart;          // index of the loco that goes, -1 none
  };
  // One controller gives its own loco. Two without a choice are ambiguous: nothing starts, not
  // even the default that was passed. Naming the second settles it. The default is used only when
  // there are no controllers, and without one nothing happens.
  for (const Geval& g : {Geval{"een regelaar", 1, -1, false, 0}, Geval{"twee regelaars", 2, -1, true, -1},
                         Geval{"de tweede gegeven", 2, 1, false, 1}, Geval{"geen, standaard", 0, -1, true, 2},
                         Geval{"regelaar zonder lok", 0, -1, false, -1}}) {
    // A fresh setup for each row, because a start places locos and changes links that the next row
    // would otherwise see.
    HandOpzet o;
    std::vector<u_varfil::TFileHand*> regelaars;
    for (int i = 0; i < g.regelaars; ++i) regelaars.push_back(o.Regelaar(i + 1, o.lokken[static_cast<size_t>(i)]));
    // Of the three flags, the first asks for moving locos instead of standing ones, and the third
    // detaches the controller from the loco that is started.
    o.mdi.Handregelaars().StartLokHandregelaar(g.gegeven >= 0 ? regelaars[static_cast<size_t>(g.gegeven)] : nullptr,
                                               g.standaard ? o.lokken[2] : nullptr, o.b5, o.b7, false, false, true,
                                               {});
    for (size_t i = 0; i < 3; ++i) {
      // All three locos are checked, so a start of the wrong one is noticed as well. The chosen
      // loco stands in block 5 with block 7 as its destination; the others have neither.
      const bool gaat = static_cast<int>(i) == g.gestart;
      EXPECT_EQ(u_lok::GeefHuidigBlok(o.lokken[i]), gaat ? o.b5 : nullptr) << g.naam << " lok " << i;
      EXPECT_EQ(u_lok::GeefBestemming(o.lokken[i]), gaat ? o.b7 : nullptr) << g.naam << " lok " << i;
      // The default loco (index 2) never had a controller, so detaching is checked only for a loco
      // that was linked to one.
      if (gaat && i < regelaars.size()) {
        EXPECT_EQ(o.lokken[i]->Handregelaar, nullptr) << g.naam;
      }
    }
  }
}

TEST(HandStart, MovingLocosAreLookedForOnlyWhenAsked) {
  HandOpzet o;
  o.Regelaar(1, o.lokken[0]);
  // The loco stands: a start for a moving loco finds none and takes no default.
  o.mdi.Handregelaars().StartLokHandregelaar(nullptr, nullptr, o.b5, o.b7, true, false, false, {});
  EXPECT_EQ(u_lok::GeefHuidigBlok(o.lokken[0]), nullptr);
  // Without a start block nothing happens at all.
  o.mdi.Handregelaars().StartLokHandregelaar(nullptr, o.lokken[0], nullptr, o.b7, false, false, false, {});
  // A loco was offered here, so it is the missing start block alone that holds the start back.
  EXPECT_EQ(u_lok::GeefBestemming(o.lokken[0]), nullptr);
  // Without detaching, the controller stays with its loco.
  o.mdi.Handregelaars().StartLokHandregelaar(nullptr, nullptr, o.b5, o.b7, false, false, false, {});
  // The same loco does start now, which shows that the two calls before it were refused for their
  // arguments and not for the state of the loco.
  EXPECT_EQ(u_lok::GeefHuidigBlok(o.lokken[0]), o.b5);
  EXPECT_NE(o.lokken[0]->Handregelaar, nullptr);
}
