// What the loco overview's "Status" and the driving window's status panels
// say for a loco in each kind of run state: the status text of its last
// control step (what it waits for, or how it drives), "** Handmatig **" for a
// loco driven by hand, nothing for a trailing unit. The caption of the
// route-block label ("Onderweg naar blok" / "Treinrouteblok") is never shown
// as a status.
#include <gtest/gtest.h>

#include <QLabel>

#include "overhulp.h"
#include "u_f_lory.h"
#include "u_lok.h"
#include "u_lok_centrale.h"

namespace {

// The command station the driving window asks for the step count.
class StatusCentrale : public u_lok::TCentraleDiensten {
 public:
  StatusCentrale() { u_lok::ZetCentraleDiensten(this); }
  ~StatusCentrale() override { u_lok::ZetCentraleDiensten(nullptr); }
  StatusCentrale(const StatusCentrale&) = delete;
  StatusCentrale& operator=(const StatusCentrale&) = delete;
  int GetStapAant(const std::string&) const override { return 28; }
  bool IsStroomAan() const override { return true; }
};

class StatusTekst : public OverzichtTest {
 protected:
  void SetUp() override {
    OverzichtTest::SetUp();
    centrale_ = std::make_unique<StatusCentrale>();
  }
  void TearDown() override {
    delete lory_;
    lory_ = nullptr;
    centrale_.reset();
    OverzichtTest::TearDown();
  }
  u_f_lory::Tf_lory* Lory(u_lok::TLokRij* Lok) {
    if (!lory_) lory_ = new u_f_lory::Tf_lory(mdi.get());
    lory_->ZetLok(Lok);
    return lory_;
  }

 private:
  std::unique_ptr<StatusCentrale> centrale_;
  u_f_lory::Tf_lory* lory_ = nullptr;
};

TEST_F(StatusTekst, TheOverviewAndTheDrivingWindowShowWhatTheLocoWaitsFor) {
  struct Geval {
    const char* naam;
    bool automatisch;
    uint8_t tractieRol;
    const char* statustekst;  // as the last control step left it
    const char* kader;        // the route-block caption
    const char* verbod;       // a refused combined ban
    const char* overzicht;    // "Status" of the row
    const char* paneel1;
    const char* paneel2;
  };
  const Geval gevallen[] = {
      {"waiting, seconds left", true, 0, "Vertrek over: 0:07 min", "Onderweg naar blok", "",
       "Vertrek over: 0:07 min", "", "Vertrek over: 0:07 min"},
      {"next block taken", true, 0, "Vervolg blok bezet!", "Onderweg naar blok", "", "Vervolg blok bezet!", "",
       "Vervolg blok bezet!"},
      {"siding reached", true, 0, "Opstelspoor bereikt!", "Treinrouteblok", "", "Opstelspoor bereikt!", "",
       "Opstelspoor bereikt!"},
      {"refused ban", true, 0, "Vervolg blok bezet!", "Onderweg naar blok", "Blok 3 gecombineerd verbod!",
       "Vervolg blok bezet!", "Blok 3 gecombineerd verbod!", "Vervolg blok bezet!"},
      {"by hand", false, 0, "", "Onderweg naar blok", "", "** Handmatig **", "", ""},
      {"by hand, stopped by hand", false, 0, "Handmatig gestopt!", "Onderweg naar blok", "", "Handmatig gestopt!",
       "", "Handmatig gestopt!"},
      {"trailing unit", false, 2, "", "Onderweg naar blok", "", "", "", ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_lok::TLokRij* a = Lok(1, 3, "a");
    a->Automatisch = g.automatisch;
    a->TractieRol = g.tractieRol;
    a->StatusbalkTekst = g.statustekst;
    a->Status() = g.kader;
    a->VerbodMelding = g.verbod;
    over->VerversRegels(false);
    EXPECT_EQ(over->ZoekRegel(a)->CelTekst(u_f_over::kStatus), g.overzicht);
    u_f_lory::Tf_lory* w = Lory(a);
    w->VerversGegevens();
    EXPECT_EQ(w->StatusPaneel[1]->text().toStdString(), g.paneel1);
    EXPECT_EQ(w->StatusPaneel[2]->text().toStdString(), g.paneel2);
    w->ZetLok(nullptr);
    over->WisRegels();
    for (u_lok::TLokRij* r : mdi->LokRijen) u_lok::VernietigLokRij(r);
    mdi->LokRijen.clear();
  }
}

}  // namespace
