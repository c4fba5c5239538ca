// The upkeep of the active-loco list on its own, without a main window: a
// bare model whose LokRijen the test fills, and a program around it that
// records what the list asks of it, in order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../app/runhulp.h"
#include "../app/tabelhulp.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_lok_model.h"
#include "u_lokrijen.h"
#include "u_modelhouder.h"
#include "u_varfil.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace {

using u_lok::TLokRij;

// Calls leave one text each in a single list, usually a word and the locomotive's name, so a test
// can compare which calls came and in which order. Two members steer the list under test instead:
// IsVolledigHerladen answers without a trace, and KiesGeenStuurstand leaves one only when it
// answers true.
class LijstProgramma : public u_lokrijen::TLokRijenOmgeving {
 public:
  bool volledigHerladen = false;
  // The locomotive a drive window shows; null: none.
  TLokRij* inRijwindow = nullptr;
  std::vector<std::string> gedaan;

  void SchrijfLog(uint32_t, const std::string& Tekst) override { gedaan.push_back("log " + Tekst); }
  bool IsVolledigHerladen() override { return volledigHerladen; }
  void PostVoorrangVolgorde() override { gedaan.push_back("volgorde"); }
  void MaakVoorrangMelding() override { gedaan.push_back("voorrang"); }
  // Only records the call. The locomotive stays in LokRijen, so a test that gets here still sees
  // the full order afterwards.
  void VerwijderActieveLok(TLokRij* Rij) override { gedaan.push_back("verwijder " + Rij->Naam); }
  void LokOverzichtRegel(TLokRij* Rij) override { gedaan.push_back("regel " + Rij->Naam); }
  void VulTreinroutesLok(TLokRij* Rij, bool) override { gedaan.push_back("treinroutes " + Rij->Naam); }
  // True means a drive window showed this locomotive and has dealt with the cab car. After false
  // the list turns to VerwijderStuurstand of the engine's services.
  bool KiesGeenStuurstand(TLokRij* Rij) override {
    if (Rij != inRijwindow) return false;
    gedaan.push_back("geen stuurstand " + Rij->Naam);
    return true;
  }
  void VulRijwindowsStuurstands() override { gedaan.push_back("stuurstands"); }
  void LaatRijwindowsLos(TLokRij* Rij) override { gedaan.push_back("los " + Rij->Naam); }
  void StopEnGeefLokVrij(TLokRij* Rij) override { gedaan.push_back("stop " + Rij->Naam); }
  void LokOverzichtVerwijder(TLokRij* Rij) override { gedaan.push_back("overzicht " + Rij->Naam); }
  void WisLokUitBezetmelders(TLokRij* Rij) override { gedaan.push_back("bezetmelders " + Rij->Naam); }
};

// Detaching a cab car without a drive window goes to the engine's services.
class StuurstandDiensten : public u_lok::TLokDiensten {
 public:
  // The registration is global, so the destructor puts null back before the pointer to this local
  // object goes stale.
  StuurstandDiensten() { u_lok::ZetLokDiensten(this); }
  ~StuurstandDiensten() override { u_lok::ZetLokDiensten(nullptr); }
  // A copy would clear the registration of the original when it is destroyed.
  StuurstandDiensten(const StuurstandDiensten&) = delete;
  StuurstandDiensten& operator=(const StuurstandDiensten&) = delete;
  // Keeps the name and leaves Rij.Stuurstand as it is, so a later step can still find the
  // locomotive naming the cab car.
  void VerwijderStuurstand(TLokRij& Rij) override { verwijderd.push_back(Rij.Naam); }
  std::vector<std::string> verwijderd;
};

// Members are destroyed in reverse order: the locomotives go first, then the list, and only then
// the program and the model it was given.
class LokRijenDeel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The model finds a run record by its id through the engine's services.
    u_varrdn::ZetLokDiensten(&lokDiensten_);
    for (int id = 1; id <= 2; ++id) typen_.push_back(typeTabel_.Voeg(id));
    // A and C of type 1, B of type 2.
    const int type[] = {1, 2, 1};
    for (size_t i = 0; i < 3; ++i) {
      l_[i]->LokId = static_cast<int32_t>(i + 1);
      // Type ids start at 1 and the vector at 0: C has type 1 and so takes typen_[0], the same
      // record as A.
      l_[i]->TreinType() = typen_[static_cast<size_t>(type[i] - 1)];
    }
  }
  // The wished order and the services pointer are globals that would carry over into the next
  // test. LokRijen is emptied because its locomotives belong to l_, which is destroyed before the
  // model.
  void TearDown() override {
    u_varia::VoorrangTreintype.clear();
    model_.LokRijen.clear();
    u_varrdn::ZetLokDiensten(nullptr);
  }
  // Joins the one-letter names from front to back, so "BAC" means that B is first.
  std::string Volgorde() const {
    std::string s;
    for (TLokRij* r : model_.LokRijen) s += r->Naam;
    return s;
  }

  StandaardInstellingen instellingen_;
  TabelVervanger<u_varfil::TFileType> typeTabel_{u_varfil::LijstType};
  std::vector<u_varfil::TFileType*> typen_;
  u_modelhouder::TModelHouder model_;
  u_lok::TModelLokDiensten lokDiensten_;
  LijstProgramma programma_;
  u_lokrijen::TLokRijen lijst_{model_, programma_};
  Lokken l_{"A", "B", "C"};
};

TEST_F(LokRijenDeel, TheListFollowsTheWishedTypeOrderUnlessAFullReloadIsPending) {
  // Type 2 comes first, so B leads. A and C share type 1 and keep the order they had: ABC becomes
  // BAC.
  u_varia::VoorrangTreintype = "2,1";
  model_.LokRijen = {l_[0], l_[1], l_[2]};
  lijst_.SorteerLokken(nullptr);
  EXPECT_EQ(Volgorde(), "BAC");
  EXPECT_EQ(programma_.gedaan, std::vector<std::string>{"volgorde"});

  // A given locomotive goes behind the others of its type.
  programma_.gedaan.clear();
  lijst_.SorteerLokken(l_[0]);
  EXPECT_EQ(Volgorde(), "BCA");
  EXPECT_EQ(programma_.gedaan, std::vector<std::string>{"volgorde"});

  programma_.volledigHerladen = true;
  programma_.gedaan.clear();
  // This order differs from the wished one, so a sort that ran anyway would show.
  model_.LokRijen = {l_[2], l_[0], l_[1]};
  lijst_.SorteerLokken(nullptr);
  EXPECT_EQ(Volgorde(), "CAB");
  EXPECT_TRUE(programma_.gedaan.empty());
}

TEST_F(LokRijenDeel, ALocoLeavingRunningLeavesTheWindowsTheLayoutAndEveryList) {
  // Made on the heap because leaving running frees it; the locomotives in l_ belong to the fixture
  // and could not be used here.
  TLokRij* weg = u_lok::MaakLokRij();
  weg->Naam = "W";
  auto* blok = new u_varrdn::TBlok;
  blok->VerwachteLok = weg;
  model_.Blokken.push_back(blok);
  model_.LokRijen = {l_[0], weg, l_[1]};

  lijst_.VerwijderActieveLok(l_[2]);  // not in the list: nothing happens
  EXPECT_TRUE(programma_.gedaan.empty());

  lijst_.VerwijderActieveLok(weg);  // freed: the sanitizer sees any later use
  EXPECT_EQ(Volgorde(), "AB");
  EXPECT_EQ(blok->VerwachteLok, nullptr);
  // Each of these calls reads the name, so all four have to come before the record is freed.
  EXPECT_EQ(programma_.gedaan, (std::vector<std::string>{"los W", "stop W", "overzicht W", "bezetmelders W"}));
}

TEST_F(LokRijenDeel, StopLocAndEindLoopAreKeptPerLocoAndGoWhenItLeavesRunning) {
  lijst_.ZetHandmatigeStop(l_[0], true);
  lijst_.ZetStopNaLaatste(l_[1], true);
  lijst_.ZetHandmatigeStop(l_[1], true);
  lijst_.ZetHandmatigeStop(l_[1], false);  // clearing one mark keeps the other
  // Null is accepted and marks nothing; the last row below reads both marks back as false.
  lijst_.ZetHandmatigeStop(nullptr, true);
  struct Verwacht {
    const TLokRij* lok;
    bool stopLoc, eindLoop;
  };
  for (const Verwacht& v : {Verwacht{l_[0], true, false}, Verwacht{l_[1], false, true},
                            Verwacht{l_[2], false, false}, Verwacht{nullptr, false, false}}) {
    EXPECT_EQ(lijst_.IsHandmatigeStop(v.lok), v.stopLoc) << (v.lok ? v.lok->Naam : "geen");
    EXPECT_EQ(lijst_.IsStopNaLaatste(v.lok), v.eindLoop) << (v.lok ? v.lok->Naam : "geen");
  }

  // Leaving running forgets both; the loco's next run record starts without.
  TLokRij* weg = u_lok::MaakLokRij();
  weg->LokId = 9;
  model_.LokRijen = {l_[0], weg};
  lijst_.ZetHandmatigeStop(weg, true);
  lijst_.ZetStopNaLaatste(weg, true);
  lijst_.VerwijderActieveLok(weg);
  // C takes over id 9, so a mark still kept under that id would show up on it. A's mark has to
  // survive the removal of the other.
  l_[2]->LokId = 9;
  EXPECT_FALSE(lijst_.IsHandmatigeStop(l_[2]));
  EXPECT_FALSE(lijst_.IsStopNaLaatste(l_[2]));
  EXPECT_TRUE(lijst_.IsHandmatigeStop(l_[0]));
}

TEST_F(LokRijenDeel, ACabCarIsLetGoThroughTheDriveWindowOrDirectly) {
  StuurstandDiensten diensten;
  TabelVervanger<u_varfil::TFileStuu> stuuTabel(u_varfil::LijstStuu);
  u_varfil::TFileStuu* stuu = stuuTabel.Voeg(4);
  model_.LokRijen = {l_[0], l_[1], l_[2]};
  // A and B share the cab car but only A is in a drive window, so one call takes both routes. C
  // has none and must not appear in either record.
  l_[0]->Stuurstand = l_[1]->Stuurstand = stuu;
  programma_.inRijwindow = l_[0];
  auto* blok = new u_varrdn::TBlok;
  // The block remembers the cab car by its id, 4, and reads -1 once it is let go.
  blok->BewaardeStuurstand = 4;
  model_.Blokken.push_back(blok);

  lijst_.OntkoppelStuurstand(stuu);
  EXPECT_EQ(programma_.gedaan, std::vector<std::string>{"geen stuurstand A"});
  EXPECT_EQ(diensten.verwijderd, std::vector<std::string>{"B"});
  EXPECT_EQ(blok->GeefBewaardeStuurstand(), -1);

  // The cab car left the table: the locomotives that still name it let go.
  programma_.gedaan.clear();
  stuuTabel.Verwijder(stuu);
  lijst_.VulStuurstandsRijwindows();
  EXPECT_EQ(programma_.gedaan, std::vector<std::string>{"stuurstands"});
  EXPECT_EQ(l_[0]->Stuurstand, nullptr);
  EXPECT_EQ(l_[1]->Stuurstand, nullptr);
}

TEST_F(LokRijenDeel, AnInactiveLocoRecordTakesItsRunRecordOutOfRunning) {
  TabelVervanger<u_varfil::TFileLoko> lokTabel(u_varfil::LijstLoko);
  // Id 2 is the LokId of B, which is how the record finds its run record.
  u_varfil::TFileLoko* rec = lokTabel.Voeg(2);
  rec->actief = false;
  model_.LokRijen = {l_[0], l_[1]};
  lijst_.BijwerkenLokRij(rec);
  EXPECT_EQ(programma_.gedaan, std::vector<std::string>{"verwijder B"});
  EXPECT_EQ(Volgorde(), "AB") << "the program's own step takes it out";
}

TEST_F(LokRijenDeel, TheModelHostAsksTheListOnceCoupledAndAProgramPutInPlaceAnswers) {
  u_varia::VoorrangTreintype = "2,1";
  model_.LokRijen = {l_[0], l_[1], l_[2]};
  model_.SorteerLokken(nullptr);
  model_.PostTreintypeGewijzigd();
  EXPECT_EQ(Volgorde(), "ABC") << "the bare model keeps its order";
  EXPECT_TRUE(programma_.gedaan.empty());

  // Until this pointer is set, the model's two calls above reach no list and change nothing.
  model_.Delen.LokRijen = &lijst_;
  model_.SorteerLokken(nullptr);
  model_.PostTreintypeGewijzigd();
  EXPECT_EQ(Volgorde(), "BAC");
  // One entry comes from the sort and one from the changed train type.
  EXPECT_EQ(programma_.gedaan, (std::vector<std::string>{"volgorde", "volgorde"}));

  // From now on the new program hears what the list asks; the first no more.
  auto nieuw = std::make_unique<LijstProgramma>();
  // Taken before the move: ownership passes to the list, but the object stays where it is and the
  // reference remains valid.
  LijstProgramma& tweede = *nieuw;
  lijst_.ZetOmgeving(std::move(nieuw));
  model_.PostTreintypeGewijzigd();
  EXPECT_EQ(programma_.gedaan.size(), 2u);
  EXPECT_EQ(tweede.gedaan, std::vector<std::string>{"volgorde"});
  // The list is destroyed before the model, which would otherwise be left pointing at it.
  model_.Delen.LokRijen = nullptr;
}

}  // namespace
