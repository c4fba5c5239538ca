// The emergency stop switched on and lifted while the demo's three trains run
// "Geheel automatisch", headless: no port, the clock moved by the test, the
// occupancy reports the ones the runs simulate. After the lift the trains go
// on by themselves; nothing has to be done per locomotive. The notice's
// "Stop alle locomotieven" is there while a train ran when the stop came.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "berichten.h"
#include "demohulp.h"
#include "demorit.h"
#include "demotreinen.h"
#include "mdihulp.h"
#include "u_besturingsloop.h"
#include "u_f_nstp.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_rij.h"
#include "u_loopstatistiek.h"
#include "u_varrdn_blok.h"

namespace {

class OpheffenMdi : public u_f_mdi::Tf_mdi {
 public:
  OpheffenMdi() { ZetLokHaken(std::make_unique<Haken>(*this)); }
  ~OpheffenMdi() override { ZetLokHaken(nullptr); }
  // Nothing per locomotive by hand: a lift that needs it shows here.
  int handmatigOpgeheven = 0;

 private:
  struct Haken : TLokHaken {
    explicit Haken(OpheffenMdi& m) : TLokHaken(m), o(m) {}
    OpheffenMdi& o;
    void OpheffenStop(u_lok::TLokRij* r) override {
      ++o.handmatigOpgeheven;
      TLokHaken::OpheffenStop(r);
    }
  };
};

class NoodstopOpheffen : public demo::RitBasis<OpheffenMdi> {
 protected:
  // A cycle as the program makes it: the simulated reports, like every
  // report, wait while the model work is paused.
  void Stap() {
    LopendeKlok::Verder(kCyclusMs);
    mdi->Besturingsloop().BVerwerkRun();
    const int64_t nu = u_tick::GeefTickCount();
    if (nu >= volgendeTest) {
      if (mdi->EventsVanaf != u_tick::kNietGewapend && mdi->EventsVanaf <= nu) mdi->Simulatie().VerwerkSimulatieMeldingen();
      volgendeTest = nu + u_varia::TestTijd;
    }
  }
  bool LoopTot(const std::function<bool()>& Klaar, int Max) {
    for (int i = 0; i < Max; ++i) {
      if (Klaar()) return true;
      Stap();
    }
    return Klaar();
  }
  std::vector<u_lok::TLokRij*> Rijdend() {
    std::vector<u_lok::TLokRij*> r;
    for (u_lok::TLokRij* l : mdi->LokRijen)
      if (l->Stap > 0) r.push_back(l);
    return r;
  }
  std::string Toestand() {
    std::string t;
    for (const u_lok::TLokRij* a : mdi->LokRijen)
      t += a->Naam + ": blok " + (a->HuidigBlok ? std::to_string(a->HuidigBlok->Nummer) : "-") + ", stap " +
           std::to_string(a->Stap) + ", automatisch " + std::to_string(a->Automatisch) + ", puntcontrole " +
           std::to_string(a->PuntControle) + ", wacht \"" + a->WachtReden + "\"\n";
    t += "status: " + mdi->StatusPaneel[3].Tekst() + "\n";
    const size_t n = vanger.logregels.size();
    for (size_t i = n > 30 ? n - 30 : 0; i < n; ++i) t += vanger.logregels[i] + "\n";
    return t + vanger.Teksten();
  }
  QPushButton* StopLocs() { return mdi->NoodstopWindow ? mdi->NoodstopWindow->but_stoplocs : nullptr; }
};

TEST_F(NoodstopOpheffen, AfterTheLiftTheTrainsThatRanGoOnByThemselvesInTheRememberedMode) {
  Laad();
  if (HasFatalFailure()) return;
  mdi->ZetRijdenMenu();
  mdi->SoortRijdenClick(mdi->mr_automatisch);
  for (u_lok::TLokRij* r : mdi->LokRijen) ASSERT_TRUE(u_lok::StartAutomatischRijden(r, 0, 0, "")) << r->Naam;
  ASSERT_TRUE(LoopTot([&] { return !Rijdend().empty(); }, kMaxCycli)) << Toestand();
  // A few cycles more: the status bar has counted them.
  for (int i = 0; i < 20; ++i) Stap();
  const std::vector<u_lok::TLokRij*> liepen = Rijdend();
  ASSERT_FALSE(liepen.empty()) << Toestand();

  // "Noodstop" (the toolbar button's handler).
  mdi->WisselNoodstop();
  ASSERT_TRUE(mdi->IsNoodstop());
  ASSERT_NE(mdi->NoodstopWindow, nullptr);
  EXPECT_TRUE(mdi->mr_nietrijden->isChecked());
  // A train ran: the notice offers to stop them all, with the count of the
  // status bar.
  EXPECT_EQ(mdi->StatusPaneel[3].Tekst(), "Rijdend: " + std::to_string(mdi->Loopstatistiek().AantalRijdend));
  EXPECT_GT(mdi->Loopstatistiek().AantalRijdend, 0) << Toestand();
  ASSERT_NE(StopLocs(), nullptr);
  EXPECT_TRUE(StopLocs()->isEnabled()) << Toestand();
  // The stop stays on a while; the cycle goes on without model work.
  for (int i = 0; i < 500; ++i) Stap();
  EXPECT_TRUE(mdi->IsNoodstop());

  // "Opheffen" in the notice.
  mdi->NoodstopWindow->but_stopnood->click();
  ASSERT_FALSE(mdi->IsNoodstop()) << Toestand();
  EXPECT_TRUE(mdi->mr_automatisch->isChecked());
  const int64_t vanaf = mdi->EventsVanaf;
  LoopTot([&] { return u_tick::GeefTickCount() >= vanaf; }, 100);
  // Within a few cycles every train that ran runs again.
  const bool weer = LoopTot(
      [&] {
        for (u_lok::TLokRij* l : liepen)
          if (l->Stap == 0) return false;
        return true;
      },
      20);
  EXPECT_TRUE(weer) << Toestand();
  for (u_lok::TLokRij* l : mdi->LokRijen) {
    EXPECT_FALSE(l->PuntControle) << l->Naam;
    EXPECT_TRUE(l->Automatisch) << l->Naam;
  }
  EXPECT_EQ(mdi->handmatigOpgeheven, 0);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(NoodstopOpheffen, StopAllLocomotivesIsGreyedWhenNoTrainRanAtTheStop) {
  Laad();
  if (HasFatalFailure()) return;
  mdi->ZetRijdenMenu();
  // Trains placed, none driving.
  for (int i = 0; i < 50; ++i) Stap();
  ASSERT_TRUE(Rijdend().empty()) << Toestand();
  mdi->WisselNoodstop();
  ASSERT_TRUE(mdi->IsNoodstop());
  EXPECT_EQ(mdi->Loopstatistiek().AantalRijdend, 0);
  ASSERT_NE(StopLocs(), nullptr);
  EXPECT_FALSE(StopLocs()->isEnabled());
  mdi->NoodstopWindow->but_stopnood->click();
  EXPECT_FALSE(mdi->IsNoodstop());
}

}  // namespace
