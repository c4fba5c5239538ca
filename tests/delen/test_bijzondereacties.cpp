// The special actions on their own, with a bare model and a stand-in for the
// window: the build refuses an action whose decoder is unknown (reported
// once) and sorts the clock-time actions apart, the blocking letters "B"
// and "C" block and free their block only when that changes something, the
// jobs and effects reach the program around the part, and the part's
// services leave with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "u_besturingsloop.h"
#include "u_lok_rij.h"
#include "u_modelhouder.h"
#include "u_bijzondereacties.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn.h"
#include "u_varrdn_acti.h"
#include "u_varrdn_blok.h"

namespace {

using u_varrdn::TActiObject;

class SpeciaalProgramma : public u_bijzondereacties::TSpecialeActiesOmgeving {
 public:
  u_besturingsloop::TVertraagdeActies vertraagd;
  std::vector<std::string> meldingen;
  std::vector<std::string> gedaan;
  int meldingControleTijd = -1;

  u_besturingsloop::TVertraagdeActies& VertraagdeActies() override { return vertraagd; }
  bool NoodstopVerzocht() override { return false; }
  void ToonMelding(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void ModelklokPauze(bool Pauze) override { gedaan.push_back(Pauze ? "klok stil" : "klok loopt"); }
  void WisMeldingControle() override { meldingControleTijd = 0; }
  void ZetMeldingControleTijd(int Ms) override { meldingControleTijd = Ms; }
  void VerlengMeldingControle(int Ms) override { gedaan.push_back("verleng " + std::to_string(Ms)); }
  void KoppelLogischeTabellen() override { gedaan.push_back("logische tabellen"); }
  bool IsHsi88Bijgewerkt() override { return true; }
  void ZetGeenGeluid(bool) override {}
  bool WisselGeenGeluid() override { return false; }
  void ZetGeenRook(bool) override {}
  bool WisselGeenRook() override { return false; }
  void StartLokHandregelaar(u_varfil::TFileHand*, u_varrdn::TBlok* StartBlok, bool Keren,
                            const std::string& NietNaar) override {
    gedaan.push_back("start " + std::to_string(StartBlok ? StartBlok->Id : -1) + (Keren ? " keren " : " ") + NietNaar);
  }
  void ToonRijwindow(u_lok::TLokRij*) override { gedaan.push_back("toon rijwindow"); }
  void SluitRijwindow(u_lok::TLokRij*) override { gedaan.push_back("sluit rijwindow"); }
  void VerwerkLogischeActie(u_varfil::TFileAclo*, bool) override { gedaan.push_back("logisch"); }
  void ZetVerhoogdeVoorrang(u_lok::TLokRij*) override { gedaan.push_back("voorrang"); }
};

class SpecialeActiesDeel : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varrdn::f_mdi = &houder_;
    u_varfil::LijstActi = std::make_unique<u_varfil::TLijst<u_varfil::TFileActi>>();
    u_varfil::LijstAclo = std::make_unique<u_varfil::TLijst<u_varfil::TFileAclo>>();
    blok_ = new u_varrdn::TBlok;  // the model's from now on
    blok_->Id = 3;
    houder_.Blokken.push_back(blok_);
  }
  void TearDown() override {
    u_varrdn::ZetActiDiensten(nullptr);
    u_varfil::LijstActi.reset();
    u_varfil::LijstAclo.reset();
    if (u_varrdn::f_mdi == &houder_) u_varrdn::f_mdi = nullptr;
  }
  u_varfil::TFileActi* Record(int32_t Id, const std::string& Naam, uint8_t Trigger, int8_t Soort) {
    auto r = std::make_unique<u_varfil::TFileActi>();
    r->id = Id;
    r->omschrijving = Naam;
    r->actiesoort = Trigger;
    r->aansturing = Soort;
    r->functype = -1;
    u_varfil::TFileActi* p = r.get();
    u_varfil::LijstActi->Append(Naam, std::move(r));
    return p;
  }
  static std::vector<std::string> Namen(const std::vector<TActiObject*>& Lijst) {
    std::vector<std::string> n;
    for (TActiObject* a : Lijst) n.push_back(a->Naam);
    return n;
  }
  // The letters of the queued jobs (what follows the due tick), in order.
  std::vector<std::string> Jobs() {
    std::vector<std::string> j;
    for (size_t i = 0; i < programma_.vertraagd.Count(); ++i) {
      const std::string& regel = programma_.vertraagd[i].Regel;
      j.push_back(regel.substr(regel.find('\t') + 1));
    }
    return j;
  }

  u_modelhouder::TModelHouder houder_;
  u_varrdn::TBlok* blok_ = nullptr;
  SpeciaalProgramma programma_;
  u_bijzondereacties::TSpecialeActies speciaal_{houder_, programma_};
};

TEST_F(SpecialeActiesDeel, BuildRefusesAnUnknownDecoderOnceAndSortsClockActionsApart) {
  Record(1, "Wissel", 0, 0)->functype = 1;  // switches an address: needs its decoder
  Record(2, "Klok", 4, 2);
  Record(3, "Wacht", 0, 17)->interval = 2500;
  Record(4, "Geluid", 0, 2);
  speciaal_.Aanmaken_Acties();
  EXPECT_EQ(programma_.meldingen, std::vector<std::string>{"Bij actie Wissel ligt een onbekende functiedecoder vast!"});
  EXPECT_EQ(Namen(houder_.Acties), (std::vector<std::string>{"Wacht", "Geluid"}));
  EXPECT_EQ(Namen(houder_.TijdActies), std::vector<std::string>{"Klok"});
  EXPECT_EQ(speciaal_.ZoekActie(2), houder_.TijdActies[0]);
  EXPECT_EQ(speciaal_.ZoekActie(1), nullptr);
  EXPECT_EQ(programma_.meldingControleTijd, 2500);
  // The clock stands still around the build; the logic tables come first.
  EXPECT_EQ(programma_.gedaan, (std::vector<std::string>{"klok stil", "logische tabellen", "klok loopt"}));
  EXPECT_EQ(u_varrdn::ActiDiensten, &speciaal_);
}

TEST_F(SpecialeActiesDeel, BlockingLettersChangeTheBlockOnlyWhenItDiffers) {
  u_varfil::TFileActi* r = Record(1, "Blokkeer", 0, 32);
  r->blokid = 3;
  r->sound = "bel.wav";
  u_varrdn::ZetActiDiensten(&speciaal_);
  auto* a = new TActiObject(r, nullptr);
  houder_.Acties.push_back(a);
  ASSERT_EQ(a->Blok, blok_);
  // The action turning true queues its "B" job.
  a->VoerUit(true);
  ASSERT_EQ(Jobs(), std::vector<std::string>{"B"});
  programma_.vertraagd.Clear();
  struct Stap {
    char letter;
    bool geblokkeerd;
    bool geluid;  // the routine queued the action's sound
  };
  const Stap stappen[] = {{'B', true, true}, {'B', true, false}, {'C', false, true}, {'C', false, false}};
  for (const Stap& s : stappen) {
    speciaal_.VoerActieLetterUit(a, s.letter);
    EXPECT_EQ(blok_->HandBlok, s.geblokkeerd) << s.letter;
    EXPECT_EQ(Jobs(), s.geluid ? std::vector<std::string>{"Sbel.wav\tblokkeer"} : std::vector<std::string>{})
        << s.letter;
    programma_.vertraagd.Clear();
  }
  EXPECT_TRUE(programma_.gedaan.empty());
}

TEST_F(SpecialeActiesDeel, StartInBlockAndDriveWindowOfALocomotiveOutOfTheRunGoToTheProgram) {
  u_varfil::TFileActi* r = Record(1, "Start", 0, 15);
  r->blokid = 3;
  auto* a = new TActiObject(r, nullptr);
  houder_.Acties.push_back(a);
  a->EerstKeren = true;
  a->NietNaar = "7";
  speciaal_.VoerActieEffectUit(a, false);
  EXPECT_TRUE(programma_.gedaan.empty());
  speciaal_.VoerActieEffectUit(a, true);
  EXPECT_EQ(programma_.gedaan, std::vector<std::string>{"start 3 keren 7"});
  // "Q": the drive window of a locomotive that left the run is left alone,
  // the action forgets it.
  programma_.gedaan.clear();
  u_lok::TLokRij weg;
  a->RijwindowLok = &weg;
  speciaal_.VoerActieLetterUit(a, 'Q');
  EXPECT_TRUE(programma_.gedaan.empty());
  EXPECT_EQ(a->RijwindowLok, nullptr);
}

TEST_F(SpecialeActiesDeel, ThePartsServicesLeaveWithIt) {
  const void* weg = nullptr;
  {
    u_bijzondereacties::TSpecialeActies ander{houder_, programma_};
    ander.Aanmaken_Acties();
    EXPECT_EQ(u_varrdn::ActiDiensten, &ander);
    weg = &ander;
  }
  // The actions fall back on the safe default services.
  ASSERT_NE(u_varrdn::ActiDiensten, nullptr);
  EXPECT_NE(static_cast<const void*>(u_varrdn::ActiDiensten), weg);
}

}  // namespace
