// The emergency stop's steps without the main window: the control run
// switches the stop, the steps work on a recording stand-in for the window
// and its neighbours. Switching on cuts the power once per port and pauses
// the model work; a failing step is queued and the steps after it still run;
// a lift that may not happen now is refused with its reason; the command
// station's own stop holds the stop until the station lifts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../app/runhulp.h"
#include "u_besturingsloop.h"
#include "u_centralelink.h"
#include "u_lok_rij.h"
#include "u_noodstop.h"
#include "u_varia.h"

namespace {

using u_noodstop::TPoort;

// Gives the port's word for the texts in gedaan, so a cut on TPoort::Hccm is noted as "uit Hccm".
// The tests match these words exactly; a port without a case of its own reads "Som".
const char* PoortNaam(TPoort p) {
  switch (p) {
    case TPoort::Digitaal: return "Digitaal";
    case TPoort::Hccm: return "Hccm";
    case TPoort::Hsi88: return "Hsi88";
    default: return "Som";
  }
}

// The window, the station and the neighbours as the steps see them. Every
// action is noted in gedaan; the one named in faalt throws.
class NoodstopStandin : public u_noodstop::TNoodstopOmgeving {
 public:
  // Shared by both sides: the steps set it through ZetNoodstopItem and the control run reads it
  // back through StopLusOmgeving::IsNoodstopAan.
  bool noodstopItem = false;
  uint8_t soortRijden = 0;
  bool geblokkeerd = false;
  std::string statusTekst;
  int64_t eventsVanaf = 0;
  int64_t meldingControleMoment = 0;
  bool verbonden = false, antwoordt = true, stroomAan = true;
  // parallelHerstel is handed out by reference, so the steps can clear it themselves;
  // parallelGereed is the answer HervatParallel gives them.
  bool poortIngesteld = false, parallelHerstel = false, parallelGereed = true;
  bool stationStop = false;
  bool wachtOpWissels = false, standenGewijzigd = false;
  std::vector<std::string> ibPunten;
  std::vector<u_lok::TLokRij*> lokRijen;
  std::string faalt;
  std::vector<std::string> gedaan, logs, getoond;

  // Notes the step before it may throw, so a failing step still counts in Aantal. The match is on
  // the whole text: with faalt "timers Ae 6/6" the timers of "Re 4/4" go through. The exception's
  // text returns as the tail of the queued message.
  void Doe(const std::string& Wat) {
    gedaan.push_back(Wat);
    if (Wat == faalt) throw std::runtime_error(Wat + " onbereikbaar");
  }
  int Aantal(const std::string& Wat) const { return static_cast<int>(std::count(gedaan.begin(), gedaan.end(), Wat)); }
  bool Gelogd(const std::string& Regel) const { return std::find(logs.begin(), logs.end(), Regel) != logs.end(); }

  void SchrijfLog(uint32_t, const std::string& Tekst) override { logs.push_back(Tekst); }
  void ToonMelding(const std::string& Tekst) override { getoond.push_back(Tekst); }
  void ZetNoodstopItem(bool Aan) override { noodstopItem = Aan; }
  uint8_t GeefSoortRijden() override { return soortRijden; }
  // Doe comes first, so a step made to fail here leaves the old mode in place. The text carries
  // the mode's number, as in "rijden 1".
  void KiesSoortRijden(uint8_t Soort) override {
    Doe("rijden " + std::to_string(Soort));
    soortRijden = Soort;
  }
  bool IsBedieningGeblokkeerd() override { return geblokkeerd; }
  // Because both directions reset the mode to 0, the steps must save the mode before they lock and
  // choose it again after they free. If Doe throws, neither the lock nor the mode changes.
  void ZetBedieningGeblokkeerd(bool Geblokkeerd) override {
    Doe(Geblokkeerd ? "blokkeren" : "vrijgeven");
    geblokkeerd = Geblokkeerd;
    soortRijden = 0;  // locking or freeing the controls chooses "Niet rijden"
  }
  void ZetStatusTekst(const std::string& Tekst) override { statusTekst = Tekst; }
  void ZetDefaultTabTijd() override {}
  void ZetEventsVanaf(int64_t Tick) override { eventsVanaf = Tick; }
  void ZetMeldingControleMoment(int64_t Tick) override { meldingControleMoment = Tick; }
  int GeefMeldingControleTijd() override { return 0; }
  void ZetPollNu() override {}
  void ZetPollMoment(int64_t) override {}
  void LeesEvents() override { Doe("lees"); }
  int GeefAantalTeVerwerken() override { return 0; }
  void VerwerkWisselOpdrachten() override {}
  bool& WachtOpWissels() override { return wachtOpWissels; }
  bool& StandenGewijzigd() override { return standenGewijzigd; }
  bool MaakWisselsVrij(bool) override { return true; }
  void InitWisselsEnSeinen(uint8_t) override { Doe("wissels en seinen"); }
  bool HeeftBlokgroepen() override { return false; }
  void BijwerkenBlokgroepen() override {}
  void ZetSpookRustTot(int64_t) override {}
  const std::vector<u_lok::TLokRij*>& LokRijen() override { return lokRijen; }
  bool IsPoortIngesteld() override { return poortIngesteld; }
  // Of the ports only Digitaal can be connected here; the others answer no even with verbonden
  // set.
  bool IsVerbonden(TPoort Poort) override { return verbonden && Poort == TPoort::Digitaal; }
  bool GetVerbindingOke(TPoort) override { return antwoordt; }
  // The attempt is noted before the answer is given, so a count of "aan Digitaal" tells how often
  // power was asked for, not whether it came on.
  bool SysteemAan(TPoort Poort) override {
    Doe(std::string("aan ") + PoortNaam(Poort));
    return stroomAan;
  }
  void SysteemUit(TPoort Poort) override { Doe(std::string("uit ") + PoortNaam(Poort)); }
  bool GetSysteemNoodstop() override { return stationStop; }
  void WisLocFuncties() override {}
  std::vector<std::string>& IbPuntMeldingen() override { return ibPunten; }
  void IbPuntMelding(uint16_t, uint16_t) override {}
  bool& ParallelHerstel() override { return parallelHerstel; }
  bool IsSnelheidsmeting() override { return false; }
  int AantalDraaiendeDraaischijven() override { return 0; }
  void MarklinWissel(uint16_t, bool) override {}
  void LenzGeefWisselVrij() override {}
  void DinamoNoodstop(bool) override {}
  void ParallelUitgangenUit() override { Doe("parallel uit"); }
  void ToonNoodstopVenster(bool Aan) override { Doe(Aan ? "venster aan" : "venster uit"); }
  void VoorkomDoorbranden() override { Doe("doorbranden"); }
  void WisLokTimers(u_lok::TLokRij* Rij) override { Doe("timers " + Rij->Naam); }
  void ExtraVenstersBeginstand() override { Doe("extra"); }
  void StopLengteMetingen() override { Doe("lengtemetingen"); }
  // "aan" and "uit" are about the stop, not the power: "Ae 6/6 aan" means that this locomotive was
  // stopped, "Ae 6/6 uit" that it was released.
  void VerwerkNoodstop(u_lok::TLokRij* Rij, bool Aan) override { Doe(Rij->Naam + (Aan ? " aan" : " uit")); }
  bool RijwindowOpen() override { return false; }
  void KlikMeetknop() override {}
  bool HervatParallel() override { return parallelGereed; }
  void IbStatusWissen() override {}
  void IbEigenModus() override {}
  void VernieuwBezetmelders() override {}
  void HccmBezigWissen() override {}
  void HsiMeldStand() override {}
};

// The control run's side: the switch goes to the steps, the queued message
// and the log lines are kept.
class StopLusOmgeving : public u_besturingsloop::TBesturingsOmgeving {
 public:
  // Neither pointer is owned. Both stay null until the constructor of StopOpzet fills them, and
  // most of the callbacks below that do something follow one of them without a check.
  NoodstopStandin* stap = nullptr;
  u_noodstop::TNoodstopStappen* stappen = nullptr;
  std::vector<std::string> meldingen;

  // Goes into the same list as the steps' own lines, so Gelogd finds a line whichever side wrote
  // it.
  void SchrijfLog(uint32_t, const std::string& Tekst) override { stap->logs.push_back(Tekst); }
  void SchrijfTestLog(const std::string&) override {}
  void VoegMeldingToe(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void StartRun() override {}
  void StopRun() override {}
  void CyclusWerk() override {}
  void CyclusAfronden() override {}
  void VerbindingVerbroken(const std::string&) override {}
  void ZetMeldingTimer() override {}
  bool IsCentraleAan() override { return true; }
  bool HeeftVerbindingen() override { return false; }
  void StopKlikAfronden() override {}
  void VrijgevenModel() override {}
  bool IsNoodstopAan() override { return stap->noodstopItem; }
  bool IsNietRijden() override { return stap->soortRijden == 0; }
  // Modes 1 and 3 count as automatic and mode 2 does not. Locking the controls sets the mode to 0,
  // so during a stop the run sees "not driving".
  bool IsAutomatischRijden() override { return stap->soortRijden == 1 || stap->soortRijden == 3; }
  int GeefAantalRijdend() override { return 0; }
  void VernieuwInfo() override {}
  void BijwerkenStatistiek() override {}
  bool LogVensterOpen() override { return false; }
  bool IsNT() override { return false; }
  bool IsSrcpLokaal() override { return false; }
  void SpeelGeluid(const std::string&, uint8_t, const std::string&) override {}
  void VerwerkLogischeActie(u_varfil::TFileAclo*, bool) override {}
  bool VoerExtraFunctieUit(const std::string&) override { return true; }
  void KiesSoortRijden(int) override {}
  void ZetWisselsDefect(bool) override {}
  void VoerActieLetterUit(char, u_varrdn::TActiObject*) override {}
  void VoegWisselOpdrachtToe(std::unique_ptr<TWisselOpdracht>) override {}
  // Fouten is passed on by reference: what the steps add to it is what the control run gets back
  // and can queue as a message.
  void NoodstopAan(std::vector<std::string>& Fouten) override { stappen->NoodstopAan(Fouten); }
  // The result decides whether the stop really goes off. On a refusal the steps' Reden travels
  // back the same way and ends up behind "Noodstop niet opgeheven: " in the log.
  bool NoodstopUit(std::vector<std::string>& Fouten, std::string& Reden) override {
    return stappen->NoodstopUit(Fouten, Reden);
  }
  void NoodstopPerLok(bool Aan, std::vector<std::string>& Fouten) override { stappen->NoodstopPerLok(Aan, Fouten); }
  void NaNoodstopWissel() override {}
};

// The run and the steps, with two locomotives.
struct StopOpzet {
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  Lokken lokken{"Ae 6/6", "Re 4/4"};
  StopLusOmgeving lus;
  u_besturingsloop::TBesturingsloop loop{lus};
  // The order of these three members matters, since members are built in the order of declaration.
  // The reference stap is taken while eigen still holds the object; the next member then moves
  // eigen away. The object itself stays where it is, so stap remains usable while eigen is null.
  std::unique_ptr<NoodstopStandin> eigen = std::make_unique<NoodstopStandin>();
  NoodstopStandin& stap = *eigen;
  u_noodstop::TNoodstopStappen stappen{std::move(eigen), loop};
  StopOpzet() {
    lus.stap = &stap;
    // Closes the circle: the loop calls lus, lus calls the steps, and the steps were built with
    // the loop. It can't be done earlier, because stappen is built after lus.
    lus.stappen = &stappen;
    stap.lokRijen = lokken.rijen;
  }
};

TEST(NoodstopStappen, SwitchingOnCutsThePowerOncePausesTheModelWorkAndStopsEveryLoco) {
  StopOpzet o;
  // A mode other than 0, because locking the controls sets 0: a steps' side that saved the mode
  // too late would leave 0 in RijdenVoorNoodstop instead of 2.
  o.stap.soortRijden = 2;
  // An arbitrary armed moment, here and in the next line, so that the change to kNietGewapend can
  // be seen.
  o.stap.eventsVanaf = 5;
  o.stap.meldingControleMoment = 5;
  o.loop.WisselNoodstop();

  EXPECT_TRUE(o.stap.noodstopItem);
  EXPECT_EQ(o.stap.eventsVanaf, u_tick::kNietGewapend);
  EXPECT_EQ(o.stap.meldingControleMoment, u_tick::kNietGewapend);
  EXPECT_TRUE(o.stap.geblokkeerd);
  EXPECT_EQ(o.loop.RijdenVoorNoodstop, 2);
  EXPECT_FALSE(o.loop.BedieningWasGeblokkeerd);
  // The three cuts are expected although verbonden is false: switching on does not skip a port for
  // being unconnected.
  for (const char* poort : {"uit Digitaal", "uit Hccm", "uit Hsi88"}) EXPECT_EQ(o.stap.Aantal(poort), 1) << poort;
  EXPECT_EQ(o.stap.Aantal("aan Digitaal"), 0);
  EXPECT_EQ(o.stap.statusTekst, "!!!   N O O D S T O P   !!!");
  EXPECT_EQ(o.stap.Aantal("venster aan"), 1);
  // The parallel cards' burn-out guard runs once, on switching on only.
  EXPECT_EQ(o.stap.Aantal("doorbranden"), 1);
  EXPECT_EQ(o.stap.Aantal("Ae 6/6 aan"), 1);
  EXPECT_EQ(o.stap.Aantal("Re 4/4 aan"), 1);
  // The station's own stop is looked at in the next cycle.
  EXPECT_EQ(o.loop.SysteemNoodstopControle, u_tick::kMeteen);
  EXPECT_TRUE(o.stap.Gelogd("Noodstop systeem aan"));
  EXPECT_TRUE(o.lus.meldingen.empty());
}

TEST(NoodstopStappen, AFailingStepIsQueuedAndTheStepsAfterItStillRun) {
  struct Geval {
    // Must equal a text from gedaan letter for letter, or nothing fails and the row finds no
    // message.
    const char* faalt;
    bool bijOpheffen;
    const char* melding;        // the queued message
    const char* daarna;         // a later step that still ran
  };
  // A message is built from a heading, the step's label and the exception's text. For "uit Hccm",
  // Doe throws "uit Hccm onbereikbaar", the step puts "HCCM uit: " before it, and the cut of "uit
  // Hsi88" must still follow.
  const Geval gevallen[] = {
      {"blokkeren", false, "Fout bij inschakelen noodstop:\nBediening blokkeren: blokkeren onbereikbaar",
       "uit Digitaal"},
      {"uit Hccm", false, "Fout bij inschakelen noodstop:\nHCCM uit: uit Hccm onbereikbaar", "uit Hsi88"},
      {"timers Ae 6/6", false, "Fout bij inschakelen noodstop:\nLocomotief: timers Ae 6/6 onbereikbaar",
       "timers Re 4/4"},
      {"venster uit", true, "Fout bij opheffen noodstop:\nNoodstopvenster: venster uit onbereikbaar", "rijden 1"},
      {"Ae 6/6 uit", true, "Fout bij opheffen noodstop:\nLocomotief: Ae 6/6 uit onbereikbaar", "Re 4/4 uit"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.faalt);
    StopOpzet o;
    o.stap.soortRijden = 1;
    // For a row about the lift the failure is armed after the first switch, so that switching on
    // ends without a message and the one found at the end comes from the lift.
    if (!g.bijOpheffen) o.stap.faalt = g.faalt;
    o.loop.WisselNoodstop();
    EXPECT_TRUE(o.stap.noodstopItem);
    if (g.bijOpheffen) {
      EXPECT_TRUE(o.lus.meldingen.empty());
      o.stap.faalt = g.faalt;
      o.loop.WisselNoodstop();
      // The lift ends whole: the stop is off and the driving mode is back.
      EXPECT_FALSE(o.stap.noodstopItem);
      EXPECT_EQ(o.stap.soortRijden, 1);
      // The burn-out guard is for switching on: the lift does not run it.
      EXPECT_EQ(o.stap.Aantal("doorbranden"), 1);
    }
    // One switch gives one message. This is an ASSERT because the next line reads element 0, which
    // doesn't exist in an empty list.
    ASSERT_EQ(o.lus.meldingen.size(), 1u);
    EXPECT_EQ(o.lus.meldingen[0], g.melding);
    // The starting mode was assigned directly and not through KiesSoortRijden, so the single
    // "rijden 1" in gedaan is the lift restoring it.
    EXPECT_EQ(o.stap.Aantal(g.daarna), 1);
  }
}

TEST(NoodstopStappen, ALiftThatMayNotHappenNowIsRefusedWithItsReason) {
  struct Geval {
    const char* naam;
    // In each row one of these is false, so the refusal can be traced to that answer alone.
    bool antwoordt, stroom, parallel;
    const char* reden;
  };
  const Geval gevallen[] = {
      {"station silent", false, true, true, "geen communicatie met het digitale systeem"},
      {"power refused", true, false, true, "stroom niet aan"},
      {"parallel cards not ready", true, true, false, "parallelle kaarten niet gereed"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    StopOpzet o;
    o.stap.soortRijden = 3;
    o.stap.verbonden = true;
    o.stap.poortIngesteld = true;
    o.stap.parallelHerstel = true;
    o.loop.WisselNoodstop();
    // The answers change after the stop is on, so that they affect the lift and not the switching
    // on.
    o.stap.antwoordt = g.antwoordt;
    o.stap.stroomAan = g.stroom;
    o.stap.parallelGereed = g.parallel;
    o.loop.WisselNoodstop();

    EXPECT_TRUE(o.stap.noodstopItem);
    EXPECT_TRUE(o.stap.Gelogd(std::string("Noodstop niet opgeheven: ") + g.reden));
    EXPECT_FALSE(o.stap.Gelogd("Noodstop systeem uit"));
    // Nothing of the lift happened: the controls stay locked, the model
    // work paused, the locos stopped.
    EXPECT_TRUE(o.stap.geblokkeerd);
    // The 0 comes from locking the controls. Mode 3 here would mean that the lift had already
    // freed them and restored the mode.
    EXPECT_EQ(o.stap.soortRijden, 0);
    EXPECT_EQ(o.stap.eventsVanaf, u_tick::kNietGewapend);
    EXPECT_EQ(o.stap.Aantal("Ae 6/6 uit"), 0);
    // The cards' recovery is kept even when the lift is refused for another reason: with a silent
    // station or refused power the cards were ready and the flag is cleared. It stays up in the
    // row where HervatParallel answered no.
    EXPECT_EQ(o.stap.parallelHerstel, !g.parallel);
    // A silent station is also shown to the user; the other two refusals are just logged.
    EXPECT_EQ(o.stap.getoond.size(), g.antwoordt ? 0u : 1u);
  }
}

TEST(NoodstopStappen, TheStationsOwnStopHoldsTheStopUntilTheStationLiftsIt) {
  StopOpzet o;
  o.stap.soortRijden = 1;
  o.stap.stationStop = true;
  o.loop.WisselNoodstop();
  ASSERT_EQ(o.loop.SysteemNoodstopControle, u_tick::kMeteen);
  // The test sets the cycle's time by hand, since no run cycle takes place here to do it.
  u_varia::TickNu = u_tick::GeefTickCount();
  o.stappen.ControleerSysteemNoodstop();
  EXPECT_TRUE(o.stap.noodstopItem);
  // The station still holds its stop, so the check is put off: with TickNu at 10000 the next one
  // lies beyond 10900.
  EXPECT_GT(o.loop.SysteemNoodstopControle, u_varia::TickNu + 900);
  EXPECT_EQ(o.stap.Aantal("aan Digitaal"), 0);

  // The station lifted its stop: nothing before the next check, then the lift.
  o.stap.stationStop = false;
  // TickNu has not moved, so the check is not due and the station's changed answer goes unnoticed.
  o.stappen.ControleerSysteemNoodstop();
  EXPECT_TRUE(o.stap.noodstopItem);
  // Exactly the due moment, not one tick later: a check whose time equals TickNu must already run.
  u_varia::TickNu = o.loop.SysteemNoodstopControle;
  // Read from the clock and not from TickNu, which was just put ahead by more than 900. The resume
  // moment is measured from the real time of the lift.
  const int64_t voor = u_tick::GeefTickCount();
  o.stappen.ControleerSysteemNoodstop();
  EXPECT_FALSE(o.stap.noodstopItem);
  // Once lifted, no further check of the station is pending.
  EXPECT_EQ(o.loop.SysteemNoodstopControle, u_tick::kNietGewapend);
  EXPECT_EQ(o.stap.Aantal("aan Digitaal"), 1);
  EXPECT_EQ(o.stap.soortRijden, 1);
  EXPECT_FALSE(o.stap.geblokkeerd);
  // The model work resumes half a second after the lift.
  EXPECT_GE(o.stap.eventsVanaf, voor + 500);
  // The margin of 100 leaves room for the clock to run on between reading voor and the lift
  // itself.
  EXPECT_LT(o.stap.eventsVanaf, voor + 600);
}

}  // namespace
