// The demo as the operator drives it, through the program's own start in
// this process, offscreen, without a command station:
// - "Noodstop" while the trains run "Geheel automatisch", then "Opheffen" in
//   the notice: the trains go on by themselves;
// - a train taken out of automatic running while it waits to depart (its
//   driving window's "Wis blokgegevens" with "Stop alleen automatisch
//   rijden"), then "Niet rijden" and the slider: the loco follows the slider
//   at once, and after the program is closed and started again it is still
//   driven by hand, in the block it stood in.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <string>

#include "u_besturingsloop.h"
#include "../app/demohulp.h"
#include "../app/echtestart.h"
#include "../app/instellinghulp.h"
#include "../app/mdihulp.h"
#include "berichten.h"
#include "nieuwproces.h"
#include "tijdelijkemap.h"
#include "u_f_lory.h"
#include "u_f_mdi.h"
#include "u_f_nstp.h"
#include "u_lok.h"
#include "u_programma.h"
#include "u_rijmodus.h"
#include "u_tick.h"
#include "u_varrdn_blok.h"
#include "stillespelers.h"
#include "u_f_mdi_timers.h"
#include "u_hoofdtimers.h"

namespace {

// Without sounds, the occupancy simulation paced by the test's clock.
class BedieningStilleMdi : public u_f_mdi::Tf_mdi {
 public:
  BedieningStilleMdi() {
    Geluiden().ZetSpelers(std::make_unique<testhulp::StilleSpelers>());
    Hoofdtimers().ZetOmgeving(std::make_unique<Timers>(*this));
  }

 protected:
  // The test timer leaves the simulation to the test.
  struct Timers : THoofdtimersOmgeving {
    using THoofdtimersOmgeving::THoofdtimersOmgeving;
    void TestSimulatieStap() override {}
  };
};

class DemoBediening : public ::testing::Test {
 protected:
  static constexpr int kCyclusMs = 10;

  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  u_programma::TVensters vensters;
  u_f_mdi::Tf_mdi* mdi = nullptr;

  void SetUp() override {
    u_programma::ZetMdiMaker([] { return std::make_unique<BedieningStilleMdi>(); });
    testhulp::AlsNieuwProces(map);
    demo::BereidEchteStartVoor(map, QDir::cleanPath(QString::fromStdString(demo::BronMap())).toStdString() + "/");
  }
  void TearDown() override {
    Sluit();
    demo::RuimEchteStartOp();
  }

  void StartProgramma() {
    testhulp::AlsNieuwProces(map);
    u_programma::ZetStandaardOpties();
    vensters = u_programma::MaakVensters();
    mdi = vensters.Mdi.get();
    mdi->show();
    ASSERT_TRUE(PompTot([&] { return mdi->isEnabled() && !mdi->OpstartBezig && mdi->LokRijen.size() == 3; }, 20000))
        << vanger.Teksten();
  }
  // "Einde": the main window closed, its questions answered with yes.
  void Sluit() {
    if (!mdi) return;
    mdi->close();
    vensters.Voortgang.reset();
    mdi->FormDestroy(mdi);
    vensters.Mdi.reset();
    mdi = nullptr;
  }
  void Kies(const char* Item) {
    QAction* a = demo::MenuActie(mdi, Item);
    ASSERT_NE(a, nullptr) << Item;
    a->trigger();
  }

  // The program runs until Klaar or Cycli control cycles; the clock moves
  // with every cycle, the simulation steps as the test timer would.
  int64_t volgendeSimulatie = 0;
  bool RijdTot(const std::function<bool()>& Klaar, int64_t Cycli) {
    const int64_t einde = mdi->Besturingsloop().CyclusNummer + Cycli;
    int64_t gezien = mdi->Besturingsloop().CyclusNummer;
    QElapsedTimer echt;
    echt.start();
    while (!Klaar() && mdi->Besturingsloop().CyclusNummer < einde && echt.elapsed() < 100000) {
      QCoreApplication::processEvents();
      if (mdi->Besturingsloop().CyclusNummer == gezien) continue;
      LopendeKlok::Verder(static_cast<uint32_t>((mdi->Besturingsloop().CyclusNummer - gezien) * kCyclusMs));
      gezien = mdi->Besturingsloop().CyclusNummer;
      const int64_t nu = u_tick::GeefTickCount();
      if (nu >= volgendeSimulatie) {
        if (mdi->EventsVanaf != u_tick::kNietGewapend && mdi->EventsVanaf <= nu) mdi->Simulatie().VerwerkSimulatieMeldingen();
        volgendeSimulatie = nu + u_varia::TestTijd;
      }
    }
    return Klaar();
  }

  u_lok::TLokRij* Lok(const std::string& Naam) {
    for (u_lok::TLokRij* r : mdi->LokRijen)
      if (r->Naam == Naam) return r;
    return nullptr;
  }
  u_f_lory::Tf_lory* Rijwindow(const u_lok::TLokRij* r) {
    for (u_f_mdi::TRijwindow* w : mdi->Rijwindows)
      if (w && w->Lok == r && w->isVisible()) return dynamic_cast<u_f_lory::Tf_lory*>(w);
    return nullptr;
  }
  // Answers the next modal question: the radio button with that caption,
  // then the button with the other.
  void BeantwoordVraag(const QString& Keuze, const QString& Knop) {
    auto* wacht = new QTimer(mdi);
    wacht->setInterval(20);
    QObject::connect(wacht, &QTimer::timeout, wacht, [wacht, Keuze, Knop] {
      QWidget* vraag = QApplication::activeModalWidget();
      if (!vraag) return;
      for (QRadioButton* b : vraag->findChildren<QRadioButton*>())
        if (b->text() == Keuze) b->setChecked(true);
      for (QPushButton* b : vraag->findChildren<QPushButton*>())
        if (b->text() == Knop) QTest::mouseClick(b, Qt::LeftButton);
      wacht->deleteLater();
      wacht->stop();
    });
    wacht->start();
  }
  std::string Toestand() {
    std::string t;
    for (const u_lok::TLokRij* a : mdi->LokRijen)
      t += a->Naam + ": blok " + (a->HuidigBlok ? std::to_string(a->HuidigBlok->Nummer) : "-") + ", volgend " +
           (a->VolgendBlok ? std::to_string(a->VolgendBlok->Nummer) : "-") + ", stap " + std::to_string(a->Stap) +
           ", gewenst " + std::to_string(a->GewensteStap) + ", automatisch " + std::to_string(a->Automatisch) +
           ", puntcontrole " + std::to_string(a->PuntControle) + ", wachttijd " + std::to_string(a->Wachttijd) +
           ", wacht \"" + a->WachtReden + "\", status \"" + a->StatusbalkTekst + "\"\n";
    t += "cyclus " + std::to_string(mdi->Besturingsloop().CyclusNummer) + ", " + mdi->StatusPaneel[3].Tekst() + "\n";
    const size_t n = vanger.logregels.size();
    for (size_t i = n > 30 ? n - 30 : 0; i < n; ++i) t += vanger.logregels[i] + "\n";
    return t + vanger.Teksten();
  }
  void StartRijden() {
    ASSERT_NO_FATAL_FAILURE(Kies("&Centrale eenheid"));
    ASSERT_TRUE(RijdTot([&] { return mdi->CommGereed && u_varia::BesturingLoopt; }, 2000)) << Toestand();
    ASSERT_NO_FATAL_FAILURE(Kies("Geheel automatisch"));
  }
};

TEST_F(DemoBediening, ALocoTakenOutWhileWaitingFollowsItsSliderAndComesBackDrivenByHand) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  ASSERT_NO_FATAL_FAILURE(StartRijden());

  // A train that stands in its block waiting to depart, seconds to go.
  u_lok::TLokRij* trein = nullptr;
  ASSERT_TRUE(RijdTot(
      [&] {
        for (u_lok::TLokRij* r : mdi->LokRijen)
          if (r->Automatisch && r->HuidigBlok && !r->VolgendBlok && r->Stap == 0 && r->Wachttijd >= 3) trein = r;
        return trein != nullptr;
      },
      200000))
      << Toestand();
  const std::string naam = trein->Naam;

  // Its driving window: "Wis blokgegevens", "Stop alleen automatisch rijden".
  mdi->ToonRijwindow(trein, 0);
  u_f_lory::Tf_lory* cabine = nullptr;
  ASSERT_TRUE(PompTot([&] { return (cabine = Rijwindow(trein)) != nullptr; }, 2000));
  BeantwoordVraag("Stop alleen automatisch rijden", "Verwerk");
  QTest::mouseClick(cabine->but_verwijderblokken, Qt::LeftButton);
  ASSERT_FALSE(u_lok::IsAutomatisch(trein)) << Toestand();
  ASSERT_NO_FATAL_FAILURE(Kies("Niet rijden"));
  // The driving window follows on the main window's 250 ms refresh, a timer
  // of the wall clock: a count of cycles can be over before it has fired.
  ASSERT_TRUE(PompTot([&] { return cabine->trb_handsnel->isEnabled(); }, 3000)) << Toestand();

  // The slider up: the loco gets going within the time its mass takes.
  cabine->activateWindow();
  cabine->trb_handsnel->setFocus();
  QTest::keyClick(cabine->trb_handsnel, Qt::Key_PageUp);
  ASSERT_GT(trein->GewensteStap, 0) << Toestand();
  EXPECT_TRUE(RijdTot([&] { return trein->Stap > 0; }, 300)) << Toestand();
  EXPECT_EQ(trein->Wachttijd, 0) << Toestand();

  // It drives a while by hand, whatever the blocks report, and stays so.
  RijdTot([] { return false; }, 1000);
  EXPECT_FALSE(u_lok::IsAutomatisch(trein)) << Toestand();
  // Back to standstill, then "Einde" and a new start.
  cabine->trb_handsnel->setValue(0);
  ASSERT_TRUE(RijdTot([&] { return trein->Stap == 0; }, 3000)) << Toestand();
  ASSERT_NE(trein->HuidigBlok, nullptr) << Toestand();
  const int gesloten = trein->HuidigBlok->Nummer;
  Sluit();
  vanger.berichten.clear();
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  u_lok::TLokRij* terug = Lok(naam);
  ASSERT_NE(terug, nullptr);
  ASSERT_NE(terug->HuidigBlok, nullptr) << Toestand();
  EXPECT_EQ(terug->HuidigBlok->Nummer, gesloten);
  EXPECT_FALSE(u_lok::IsAutomatisch(terug)) << Toestand();
  // Driving starts again: it stays where it is, driven by hand.
  ASSERT_NO_FATAL_FAILURE(Kies("&Centrale eenheid"));
  ASSERT_TRUE(RijdTot([&] { return mdi->CommGereed && u_varia::BesturingLoopt; }, 2000)) << Toestand();
  ASSERT_NO_FATAL_FAILURE(Kies("Geheel automatisch"));
  RijdTot([] { return false; }, 500);
  EXPECT_FALSE(u_lok::IsAutomatisch(terug)) << Toestand();
}

TEST_F(DemoBediening, AfterTheEmergencyStopIsLiftedTheTrainsThatRanGoOnByThemselves) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  ASSERT_NO_FATAL_FAILURE(StartRijden());
  const auto rijdend = [&] {
    std::vector<u_lok::TLokRij*> r;
    for (u_lok::TLokRij* l : mdi->LokRijen)
      if (l->Stap > 0) r.push_back(l);
    return r;
  };
  ASSERT_TRUE(RijdTot([&] { return !rijdend().empty(); }, 200000)) << Toestand();
  RijdTot([] { return false; }, 50);
  const std::vector<u_lok::TLokRij*> liepen = rijdend();
  ASSERT_FALSE(liepen.empty()) << Toestand();
  // The operator watches every train in its driving window.
  for (u_lok::TLokRij* l : mdi->LokRijen) mdi->ToonRijwindow(l, 1);
  ASSERT_TRUE(PompTot([&] { return mdi->Rijwindows.size() == 3; }, 2000));

  // The toolbar's "Noodstop".
  ASSERT_TRUE(mdi->tbb_noodstop->isEnabled());
  mdi->tbb_noodstop->trigger();
  ASSERT_TRUE(mdi->IsNoodstop());
  ASSERT_NE(mdi->NoodstopWindow, nullptr);
  // A train ran: the notice offers to stop them all, by the count the status
  // bar shows.
  EXPECT_EQ(mdi->StatusPaneel[3].Tekst(), "Rijdend: " + std::to_string(liepen.size())) << Toestand();
  EXPECT_TRUE(mdi->NoodstopWindow->but_stoplocs->isEnabled()) << Toestand();
  RijdTot([] { return false; }, 500);
  ASSERT_TRUE(mdi->IsNoodstop());

  // "Opheffen" in the notice: the mode comes back, and half a second later
  // the trains that ran go on, nothing done per loco.
  QTest::mouseClick(mdi->NoodstopWindow->but_stopnood, Qt::LeftButton);
  ASSERT_FALSE(mdi->IsNoodstop()) << Toestand();
  EXPECT_TRUE(mdi->Rijmodus().IsGeheelAutomatisch());
  EXPECT_TRUE(RijdTot(
      [&] {
        for (u_lok::TLokRij* l : liepen)
          if (l->Stap == 0) return false;
        return true;
      },
      150))
      << Toestand();
  for (u_lok::TLokRij* l : mdi->LokRijen) EXPECT_FALSE(l->PuntControle) << Toestand();
  // And they keep going: each reaches another block.
  std::map<u_lok::TLokRij*, int> waren;
  for (u_lok::TLokRij* l : liepen) waren[l] = l->HuidigBlok ? l->HuidigBlok->Nummer : 0;
  EXPECT_TRUE(RijdTot(
      [&] {
        for (u_lok::TLokRij* l : liepen)
          if (!l->HuidigBlok || l->HuidigBlok->Nummer == waren[l]) return false;
        return true;
      },
      6000))
      << Toestand();
}

}  // namespace
