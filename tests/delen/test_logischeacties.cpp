// The logical actions on their own, with a stand-in for the window and an
// empty model: gates follow their inputs within one cycle, a formula counter
// drives its comparison, a sequence steps on the tick clock, the emergency
// stop's pulse reads and clears the control run's moments, and a counter
// that keeps flipping its own input stops automatic driving.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../app/tabelhulp.h"
#include "u_logica.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"

namespace {

using u_varfil::TFileAclo;
using u_varfil::TFileLseq;
using u_varfil::TFileTelf;

class Omgeving : public u_logica::TLogicaOmgeving {
 public:
  bool nietRijden = false;
  int nietRijdenGekozen = 0;
  std::vector<std::string> meldingen;
  std::vector<std::string> log;

  const std::vector<u_lok::TLokRij*>& GeefLogischeLokken(TFileAclo*) override { return geen_; }
  bool HeeftRijOpdracht(u_lok::TLokRij*) override { return false; }
  bool IsTableauAan(u_varrdn::TExternTableau*) override { return false; }
  bool IsRijdend(u_lok::TLokRij*, int) override { return false; }
  bool IsHandmatigeStop(u_lok::TLokRij*) override { return false; }
  bool IsNietRijden() override { return nietRijden; }
  bool IsGeheelAutomatisch() override { return !nietRijden; }
  bool IsVolgensBestemming() override { return false; }
  bool IsNoodstop() override { return false; }
  void KiesNietRijden() override {
    ++nietRijdenGekozen;
    nietRijden = true;
  }
  const std::vector<::Wissels::TWisselPre*>* BaanoverzichtElementen() override { return nullptr; }
  void SchrijfLog(uint32_t, const std::string& Tekst) override { log.push_back(Tekst); }
  void SchrijfTestLog(const std::string& Tekst) override { log.push_back(Tekst); }
  void ToonMelding(const std::string& Tekst) override { meldingen.push_back(Tekst); }

 private:
  std::vector<u_lok::TLokRij*> geen_;
};

class LogischeActies : public ::testing::Test {
 protected:
  LogischeActies() { u_varia::TickNu = 50000; }
  ~LogischeActies() override { u_varia::TickNu = oudTick_; }

  TFileAclo* Aclo(int32_t Id, uint8_t Soort, bool Waarde = false) {
    TFileAclo* r = aclo_.Voeg(Id);
    r->actie = Soort;
    r->waarde = Waarde;
    r->startwaarde = 0;
    r->omschrijving = "Actie " + std::to_string(Id);
    return r;
  }
  TFileTelf* Telf(int32_t Id, int32_t Waarde) {
    TFileTelf* t = telf_.Voeg(Id);
    t->omschrijving = "Teller " + std::to_string(Id);
    t->huidig = Waarde;
    return t;
  }

  int64_t oudTick_ = u_varia::TickNu;
  TabelVervanger<TFileAclo> aclo_{u_varfil::LijstAclo};
  TabelVervanger<TFileTelf> telf_{u_varfil::LijstTelf};
  TabelVervanger<TFileLseq> lseq_{u_varfil::LijstLseq};
  TabelVervanger<u_varfil::TFileLofu> lofu_{u_varfil::LijstLofu};
  Omgeving omgeving;
  u_varrdn::TMdiModel model;
  QAction* opstelItem = nullptr;   // no "Naar opstelblokken" item
  int64_t noodstopOpgeheven = u_tick::kNietGewapend;
  int64_t noodstopPulsTot = u_tick::kNietGewapend;
  int64_t nieuweDagTot = 0;
  bool databaseHersteld = false;
  u_logica::TLogischeActies logica{omgeving, model,
                                   u_logica::TLogicaBronnen{nullptr, &opstelItem, &noodstopOpgeheven, &noodstopPulsTot,
                                                            &nieuweDagTot, &databaseHersteld}};
};

// An AND (48) and an OR (49) of input 1 as it is and input 2 negated, and an
// AND of the two gates after them: all settle in the cycle the inputs change.
struct PoortGeval {
  bool in1, in2;
  bool en, of;
};

class LogischePoorten : public LogischeActies, public ::testing::WithParamInterface<PoortGeval> {};

TEST_P(LogischePoorten, FollowTheirInputsWithinOneCycle) {
  const PoortGeval& g = GetParam();
  TFileAclo* in1 = Aclo(1, 0);
  TFileAclo* in2 = Aclo(2, 0);
  // The gate after the others comes first in the table: it needs a second pass.
  TFileAclo* beide = Aclo(5, 48);
  beide->andor = "3,N,4,N";
  TFileAclo* en = Aclo(3, 48);
  en->andor = "1,N,2,I";
  TFileAclo* of = Aclo(4, 49);
  of->andor = "1,N,2,I";
  logica.KoppelLogischeTabellen();
  EXPECT_TRUE(omgeving.meldingen.empty());
  logica.CyclusActies();

  logica.VerwerkLogischeActie(in1, g.in1);
  logica.VerwerkLogischeActie(in2, g.in2);
  logica.CyclusActies();
  EXPECT_EQ(en->waarde, g.en);
  EXPECT_EQ(of->waarde, g.of);
  EXPECT_EQ(beide->waarde, g.en && g.of);
  EXPECT_EQ(omgeving.nietRijdenGekozen, 0);
}

INSTANTIATE_TEST_SUITE_P(Ingangen, LogischePoorten,
                         ::testing::Values(PoortGeval{false, false, false, true}, PoortGeval{true, false, true, true},
                                           PoortGeval{false, true, false, false},
                                           PoortGeval{true, true, false, true}));

TEST_F(LogischeActies, GatesInALoopAreRefused) {
  TFileAclo* a = Aclo(1, 48);
  a->andor = "2,N";
  TFileAclo* b = Aclo(2, 49);
  b->andor = "1,N";
  TFileAclo* vrij = Aclo(3, 49);
  vrij->andor = "2,I";
  logica.KoppelLogischeTabellen();
  ASSERT_EQ(omgeving.meldingen.size(), 1u);
  EXPECT_NE(omgeving.meldingen[0].find("- Actie 1\n- Actie 2"), std::string::npos) << omgeving.meldingen[0];
  EXPECT_FALSE(logica.Logica(a).Actief);
  EXPECT_FALSE(logica.Logica(b).Actief);
  EXPECT_TRUE(logica.Logica(vrij).Actief);
  logica.CyclusActies();
  EXPECT_TRUE(vrij->waarde);   // its input stays false: the refused gate is not evaluated
}

TEST_F(LogischeActies, FormulaCounterDrivesItsComparison) {
  TFileTelf* a = Telf(2, 2);
  TFileTelf* t = Telf(1, 0);
  TFileAclo* hoog = Aclo(7, 0);
  t->waardebep = 16;
  t->maxwaarde = 100;
  // (0 + a) * 3 + 1
  t->optie = {1, 3, 1, 0, 0, 0, 0, 0, 0, 0};
  t->waarde = {0, 3, 1, 0, 0, 0, 0, 0, 0, 0};
  t->telfid = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  t->resultacloid[0] = 7;
  t->resultwanneer[0] = ">=";
  t->resultwaarde[0] = 10;
  logica.KoppelLogischeTabellen();
  logica.CyclusActies();
  EXPECT_EQ(t->huidig, 7);
  EXPECT_FALSE(hoog->waarde);
  a->huidig = 3;
  logica.CyclusActies();
  EXPECT_EQ(t->huidig, 10);
  EXPECT_TRUE(hoog->waarde);
}

TEST_F(LogischeActies, SequenceStepsOnTheTickClock) {
  TFileAclo* start = Aclo(1, 0);
  TFileAclo* uit = Aclo(2, 0);
  TFileLseq* s = lseq_.Voeg(1);
  s->acloid_in1 = 1;
  s->sequens = std::string("2\x1bW\x1b") + "300|2\x1bN\x1b" + "200";
  logica.KoppelLogischeTabellen();
  logica.VerwerkLogischeActie(start, true);
  logica.CyclusActies();
  EXPECT_FALSE(uit->waarde);
  u_varia::TickNu += 299;
  logica.CyclusActies();
  EXPECT_FALSE(uit->waarde);
  u_varia::TickNu += 1;
  logica.CyclusActies();
  EXPECT_TRUE(uit->waarde);            // the first step after 300 ms
  u_varia::TickNu += 200;
  logica.CyclusActies();
  EXPECT_FALSE(uit->waarde);           // the second 200 ms later
  EXPECT_EQ(logica.SequensStanden[s].Index, -1);   // not repeating: it ended
}

TEST_F(LogischeActies, EmergencyStopPulseReadsTheControlRun) {
  TFileAclo* puls = Aclo(1, 60);
  logica.KoppelLogischeTabellen();
  logica.CyclusActies();
  EXPECT_FALSE(puls->waarde);
  noodstopOpgeheven = u_varia::TickNu;
  u_varia::TickNu += 9999;
  logica.CyclusActies();
  EXPECT_FALSE(puls->waarde);          // ten seconds after the stop was lifted
  u_varia::TickNu += 1;
  logica.CyclusActies();
  EXPECT_TRUE(puls->waarde);
  EXPECT_EQ(noodstopPulsTot, u_varia::TickNu + 1000);
  u_varia::TickNu += 1001;
  logica.CyclusActies();
  EXPECT_FALSE(puls->waarde);
  EXPECT_EQ(noodstopOpgeheven, u_tick::kNietGewapend);
  EXPECT_EQ(noodstopPulsTot, u_tick::kNietGewapend);
}

TEST_F(LogischeActies, ACounterThatKeepsFlippingStopsDriving) {
  // The output is true while the counter is 0, and counts the counter up
  // when it turns true and down when it turns false: no pass settles.
  Aclo(1, 0);
  TFileTelf* t = Telf(1, 0);
  t->acloidtogplus = "1";
  t->resultacloid[0] = 1;
  t->resultwanneer[0] = "=";
  t->resultwaarde[0] = 0;
  logica.KoppelLogischeTabellen();
  logica.CyclusActies();
  EXPECT_EQ(omgeving.nietRijdenGekozen, 1);
  ASSERT_EQ(omgeving.log.size(), 1u);
  EXPECT_NE(omgeving.log[0].find("automatisch rijden wordt gestopt"), std::string::npos);
  logica.CyclusActies();
  EXPECT_EQ(omgeving.nietRijdenGekozen, 1);   // driving already stopped
}

}  // namespace
