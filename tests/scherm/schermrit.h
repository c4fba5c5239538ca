#pragma once
// The real program on a copy of the demo, in this process, on a real X
// server: the program's own start routine makes the main window, its sounds
// are noted instead of played, and the tick clock moves with the control
// cycles. Without a command station of its own the demo runs on the
// program's occupancy simulation, stepped by the test's clock.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "u_f_mdi_timers.h"
#include "u_f_over.h"
#include "u_lok.h"
#include "u_programma.h"
#include "u_rijmodus.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_geluiden.h"
#include "u_varrdn_blok.h"
#include "u_hoofdtimers.h"

namespace schermrit {

// The main window with its sounds noted instead of played: the test machines
// have no sound device, and Qt's media backends crash without one (GStreamer
// in the player's constructor, FFmpeg in its render thread).
class StilleMdi : public u_f_mdi::Tf_mdi {
 public:
  // The files played, and "krak" for the built-in crackle.
  std::vector<std::string> Geluiden;
  // The occupancy simulation is stepped by the test, on its clock, instead
  // of by the window's timer.
  bool SimulatieDoorTest = false;

  StilleMdi() {
    Tf_mdi::Geluiden().ZetSpelers(std::make_unique<Spelers>(Geluiden));
    Hoofdtimers().ZetOmgeving(std::make_unique<Timers>(*this));
  }

 protected:
  class Spelers : public u_geluiden::TSpelers {
   public:
    explicit Spelers(std::vector<std::string>& Gespeeld) : gespeeld_(Gespeeld) {}
    void SpeelWave(const std::string& Bestand, bool, bool) override { gespeeld_.push_back(Bestand); }
    void SpeelAudio(const std::string& Bestand, bool, bool) override { gespeeld_.push_back(Bestand); }
    void SpeelKrak() override { gespeeld_.push_back("krak"); }
    void StopGeluiden() override {}
    void OpenVideo(const std::string& Bestand) override { gespeeld_.push_back(Bestand); }

   private:
    std::vector<std::string>& gespeeld_;
  };
  // The test timer runs the simulation unless the test steps it.
  struct Timers : THoofdtimersOmgeving {
    explicit Timers(StilleMdi& Mdi) : THoofdtimersOmgeving(Mdi), mdi(Mdi) {}
    StilleMdi& mdi;
    void TestSimulatieStap() override {
      if (!mdi.SimulatieDoorTest) THoofdtimersOmgeving::TestSimulatieStap();
    }
  };
};

// The committed demo folder (this program has no data folder of its own, so
// the path is cleaned as text before it is used).
inline std::string DemoBron() { return QDir::cleanPath(QString::fromStdString(demo::BronMap())).toStdString() + "/"; }

// Answers the next modal question: checks the radio button with that
// caption, then presses the button with the other. The timer lives on Ouder.
inline void BeantwoordVraag(QObject* Ouder, const QString& Keuze, const QString& Knop) {
  auto* wacht = new QTimer(Ouder);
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

class TRitBasis : public ::testing::Test {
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
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "zonder X-server (xvfb-run) heeft deze test geen zin";
    u_programma::ZetMdiMaker([] {
      auto m = std::make_unique<StilleMdi>();
      m->SimulatieDoorTest = true;
      return m;
    });
    testhulp::AlsNieuwProces(map);
    demo::BereidEchteStartVoor(map, DemoBron());
  }
  void TearDown() override {
    Sluit();
    demo::RuimEchteStartOp();
  }

  StilleMdi* Stil() { return dynamic_cast<StilleMdi*>(mdi); }

  // The program's start on the demo: the main window made and shown.
  void StartProgramma() {
    testhulp::AlsNieuwProces(map);
    u_programma::ZetStandaardOpties();
    vensters = u_programma::MaakVensters();
    mdi = vensters.Mdi.get();
    ASSERT_NE(Stil(), nullptr);
    mdi->show();
    ASSERT_TRUE(PompTot([&] { return mdi->isEnabled() && !mdi->OpstartBezig && mdi->LokRijen.size() == 3; }, 20000))
        << "locomotieven: " << mdi->LokRijen.size() << "\n" << vanger.Teksten();
    volgendeSimulatie = 0;
  }
  // "Einde": the main window closed, its questions answered with yes.
  void Sluit() {
    if (!mdi) return;
    mdi->close();
    EXPECT_FALSE(mdi->BesturingBezig());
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

  // The program runs until Klaar holds or Cycli control cycles passed: the
  // clock moves kCyclusMs with every cycle, the simulation steps as its
  // timer would. Windows refresh on timers of their own: EchtMs is the least
  // real time given to them. A run never lasts longer than four minutes.
  int64_t volgendeSimulatie = 0;
  bool RijdTot(const std::function<bool()>& Klaar, int64_t Cycli, int EchtMs = 0) {
    const int64_t einde = mdi->Besturingsloop().CyclusNummer + Cycli;
    int64_t gezien = mdi->Besturingsloop().CyclusNummer;
    QElapsedTimer echt;
    echt.start();
    while (!Klaar() && (mdi->Besturingsloop().CyclusNummer < einde || echt.elapsed() < EchtMs) && echt.elapsed() < 240000) {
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
  // Real time for the windows only: the clock stands still.
  void Pomp(int Ms) {
    QElapsedTimer echt;
    echt.start();
    while (echt.elapsed() < Ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  // "&Centrale eenheid", then "Geheel automatisch".
  void StartRijden() {
    ASSERT_NO_FATAL_FAILURE(Kies("&Centrale eenheid"));
    ASSERT_TRUE(RijdTot([&] { return mdi->CommGereed && u_varia::BesturingLoopt; }, 2000)) << Toestand();
    ASSERT_NO_FATAL_FAILURE(Kies("Geheel automatisch"));
    ASSERT_TRUE(mdi->Rijmodus().IsGeheelAutomatisch());
  }

  u_lok::TLokRij* Lok(const std::string& Naam) {
    for (u_lok::TLokRij* r : mdi->LokRijen)
      if (r->Naam == Naam) return r;
    return nullptr;
  }
  u_f_over::Tf_over* Overzicht() { return dynamic_cast<u_f_over::Tf_over*>(mdi->f_over); }
  QLineEdit* Cel(const u_lok::TLokRij* r, u_f_over::TKolom Kolom) {
    u_f_over::TRegel* g = Overzicht() ? Overzicht()->ZoekRegel(r) : nullptr;
    return g ? g->Cellen[Kolom] : nullptr;
  }
  u_f_lory::Tf_lory* Rijwindow(const u_lok::TLokRij* r) {
    for (u_f_mdi::TRijwindow* w : mdi->Rijwindows)
      if (w && w->Lok == r && w->isVisible()) return dynamic_cast<u_f_lory::Tf_lory*>(w);
    return nullptr;
  }
  // Flags 1: a window of its own, not the active driving window.
  u_f_lory::Tf_lory* OpenRijwindow(u_lok::TLokRij* r, uint8_t Vlaggen = 0) {
    mdi->ToonRijwindow(r, Vlaggen);
    u_f_lory::Tf_lory* w = nullptr;
    PompTot([&] { return (w = Rijwindow(r)) != nullptr; }, 3000);
    return w;
  }

  void BeantwoordVraag(const QString& Keuze, const QString& Knop) { schermrit::BeantwoordVraag(mdi, Keuze, Knop); }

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
};

}  // namespace schermrit
