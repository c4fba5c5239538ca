// A switch of the stop is a chain of steps on many neighbours. Each step is
// guarded: when one fails, the switch still ends whole (the controls, the
// driving mode and the locomotives follow the new state) and the failures are
// queued as one message by the control run. A lift that is refused leaves the
// stop on and is logged there.
#include "u_noodstop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

#include "u_besturingsloop.h"
#include "u_centralelink.h"
#include "u_lok.h"
#include "u_lok_rij.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"

namespace u_noodstop {

namespace {

constexpr uint32_t kLogNoodstop = 0x40000;

int64_t NuTick() { return u_tick::GeefTickCount(); }
uint8_t Stelsel() { return u_varia::DigitaalSysteem; }

// A whole number with nothing else around it.
bool IsHeelGetal(const std::string& Tekst, int32_t& Waarde) {
  // from_chars skips no spaces and takes no plus sign, so " 5" and "+5" fail while "-5" passes.
  // With "5a" Waarde does become 5, so use it only after a true result.
  const char* eind = Tekst.data() + Tekst.size();
  auto [p, fout] = std::from_chars(Tekst.data(), eind, Waarde);
  return !Tekst.empty() && fout == std::errc() && p == eind;
}

// Compares the pointers without following them, so it may also be asked about a record that has
// since been removed.
bool InLijst(const std::vector<u_lok::TLokRij*>& Lijst, const u_lok::TLokRij* Rij) {
  return std::find(Lijst.begin(), Lijst.end(), Rij) != Lijst.end();
}

}  // namespace

// The loop is kept by reference and must outlive this object; the environment is owned.
TNoodstopStappen::TNoodstopStappen(std::unique_ptr<TNoodstopOmgeving> Omgeving,
                                   u_besturingsloop::TBesturingsloop& Loop)
    : omgeving_(std::move(Omgeving)), loop_(Loop) {}

TNoodstopStappen::~TNoodstopStappen() = default;

// The old environment is destroyed here, so references obtained from Omgeving() end with it. The
// new one must not be null: the steps use it without a test.
void TNoodstopStappen::ZetOmgeving(std::unique_ptr<TNoodstopOmgeving> Omgeving) { omgeving_ = std::move(Omgeving); }

void TNoodstopStappen::NoodstopStap(std::vector<std::string>& Fouten, const char* Naam,
                                    const std::function<void()>& Stap) {
  // Nothing thrown by a step gets past this point; the name in front of the text tells which step
  // failed.
  try {
    Stap();
  } catch (const std::exception& e) {
    Fouten.push_back(std::string(Naam) + ": " + e.what());
  } catch (...) {
    Fouten.push_back(std::string(Naam) + ": onbekende fout");
  }
}

void TNoodstopStappen::NoodstopAan(std::vector<std::string>& Fouten) {
  TNoodstopOmgeving& om = *omgeving_;
  // What pauses the model work comes first: it cannot fail.
  om.ZetNoodstopItem(true);
  loop_.NoodstopOpheffenVanaf = NuTick() + 5000;
  // Both moments are disarmed for the length of the stop; NoodstopUit sets them again from its own
  // time.
  om.ZetMeldingControleMoment(u_tick::kNietGewapend);
  om.ZetEventsVanaf(u_tick::kNietGewapend);
  loop_.BedieningWasGeblokkeerd = om.IsBedieningGeblokkeerd();
  // Must be read before the controls are locked, because locking also chooses "Niet rijden" and
  // the old mode would be lost.
  loop_.RijdenVoorNoodstop = om.GeefSoortRijden();
  NoodstopStap(Fouten, "Bediening blokkeren", [&om] { om.ZetBedieningGeblokkeerd(true); });
  if (u_varia::BlokSysteem)
    NoodstopStap(Fouten, "Bezetmeldingen lezen", [&om] {
      // A moment already past makes the poll due at once, so that LeesEvents works with fresh
      // feedback.
      om.ZetPollMoment(u_varia::TickNu - 1);
      om.LeesEvents();
    });
  NoodstopStap(Fouten, "Draaischijven", [&om] {
    const int draaiend = om.AantalDraaiendeDraaischijven();
    if (draaiend <= 0) return;
    // One second per turning table, so two tables give at most 2000 ms. This wait comes before the
    // power is cut, while the queued commands can still be carried out.
    const int64_t tot = NuTick() + 1000LL * draaiend;
    QElapsedTimer echt;  // should the tick clock stand still
    echt.start();
    while (om.GeefAantalTeVerwerken() > 0 && NuTick() < tot && echt.elapsed() < 1000LL * draaiend) {
      // The normal cycle is held up by this loop, so the shared tick is moved on here and the
      // window's events are handled by hand.
      u_varia::TickNu = NuTick();
      om.VerwerkWisselOpdrachten();
      QCoreApplication::processEvents();
    }
  });
  NoodstopStap(Fouten, "Digitaal systeem", [this, &om] {
    switch (Stelsel()) {
      case 0:
      case 1:
        // Arms ControleerSysteemNoodstop, which lifts the stop once the station no longer reports
        // its own.
        loop_.SysteemNoodstopControle = u_tick::kMeteen;
        if (u_varia::RautenhausAuto) om.ZetPollNu();
        break;
      case 2:
      case 8:
        om.MarklinWissel(0, true);
        break;
      case 4:
        om.LenzGeefWisselVrij();
        break;
      case 7:
        om.DinamoNoodstop(true);
        break;
      default:
        break;
    }
  });
  om.SchrijfLog(kLogNoodstop, "Noodstop systeem aan");
  NoodstopStap(Fouten, "Centrale uit", [&om] { om.SysteemUit(TPoort::Digitaal); });
  NoodstopStap(Fouten, "HCCM uit", [&om] { om.SysteemUit(TPoort::Hccm); });
  NoodstopStap(Fouten, "HSI-88 uit", [&om] { om.SysteemUit(TPoort::Hsi88); });
  NoodstopStap(Fouten, "Parallelle uitgangen", [&om] { om.ParallelUitgangenUit(); });
  om.ZetStatusTekst("!!!   N O O D S T O P   !!!");
  NoodstopStap(Fouten, "Noodstopvenster", [&om] { om.ToonNoodstopVenster(true); });
  NoodstopStap(Fouten, "Voorkom doorbranden", [&om] { om.VoorkomDoorbranden(); });
  // A copy, because a step may change the model's list while it is walked. Each record is looked
  // up again before use, so one that has disappeared is skipped.
  const std::vector<u_lok::TLokRij*> lokken = om.LokRijen();
  for (u_lok::TLokRij* rij : lokken) {
    if (!InLijst(om.LokRijen(), rij)) continue;
    NoodstopStap(Fouten, "Locomotief", [&om, rij] {
      om.WisLokTimers(rij);
      u_varrdn::TBlok* blok = u_lok::GeefHuidigBlok(rij);
      om.SchrijfLog(kLogNoodstop, "Noodstop \"" + rij->Naam + "\"\tblok: " +
                                      (blok ? std::to_string(blok->Nummer) : "-") +
                                      "\tSnelheid: " + std::to_string(rij->Stap));
    });
  }
  NoodstopStap(Fouten, "Extra functies", [&om] { om.ExtraVenstersBeginstand(); });
  NoodstopStap(Fouten, "Lengtemetingen", [&om] { om.StopLengteMetingen(); });
}

bool TNoodstopStappen::NoodstopUit(std::vector<std::string>& Fouten, std::string& Reden) {
  TNoodstopOmgeving& om = *omgeving_;
  // Up to the power being on, a failure refuses the lift through Reden and the stop stays. After
  // this block failures only go to Fouten and the result is true.
  try {
    if (om.ParallelHerstel() && om.IsPoortIngesteld()) {
      if (!om.HervatParallel()) {
        Reden = "parallelle kaarten niet gereed";
        return false;
      }
      // Cleared only after the cards were set up again, so a refused attempt is made anew at the
      // next lift.
      om.ParallelHerstel() = false;
    }
    if (om.IsVerbonden(TPoort::Digitaal) && Stelsel() != 4 && !om.GetVerbindingOke(TPoort::Digitaal)) {
      om.ParallelUitgangenUit();
      std::string tekst = "Er is geen communicatie met je digitale systeem!";
      if (Stelsel() == 6) {
        tekst += "\nNa opheffen noodstop wordt geprobeerd de communicatie te herstellen.";
        om.IbStatusWissen();
      }
      om.ToonMelding(tekst);
      Reden = "geen communicatie met het digitale systeem";
      return false;
    }
    if (Stelsel() <= 1 && u_varia::RautenhausAuto) {
      om.ZetPollNu();
      om.ZetPollMoment(NuTick() + 250);
    } else if (Stelsel() == 6 && u_varia::IbP50xOnly) {
      om.IbEigenModus();
    }
    if (!om.SysteemAan(TPoort::Digitaal) || !om.SysteemAan(TPoort::Hccm)) {
      Reden = "stroom niet aan";
      return false;
    }
  } catch (const std::exception& e) {
    Reden = e.what();
    return false;
  } catch (...) {
    Reden = "onbekende fout";
    return false;
  }

  NoodstopStap(Fouten, "Digitaal systeem", [&om] {
    if (Stelsel() == 3) om.VernieuwBezetmelders();
    if (Stelsel() == 7) om.DinamoNoodstop(false);
  });
  if (u_varia::InitLocOpn) NoodstopStap(Fouten, "Locfuncties", [&om] { om.WisLocFuncties(); });
  om.ZetNoodstopItem(false);
  om.SchrijfLog(kLogNoodstop, "Noodstop systeem uit");
  const int64_t nu = NuTick();
  // Events wait another 500 ms after the lift, counted from the same moment that is kept as
  // NoodstopOpgeheven.
  om.ZetEventsVanaf(nu + 500);
  loop_.NoodstopOpgeheven = nu;
  loop_.NoodstopPulsTot = u_tick::kNietGewapend;
  const int controleTijd = om.GeefMeldingControleTijd();
  // The first check gets twice the normal interval: with 300 ms it comes 600 ms after the lift. An
  // interval of 0 leaves the watch disarmed.
  if (om.IsVerbonden(TPoort::Digitaal) && controleTijd > 0)
    om.ZetMeldingControleMoment(nu + 2 * static_cast<int64_t>(controleTijd));
  if (Stelsel() == 13) {
    // The point reports kept during the stop, in their order.
    std::vector<std::string>& meldingen = om.IbPuntMeldingen();
    while (!meldingen.empty()) {
      const std::string regel = meldingen.front();
      // Taken out before it is handled, so a malformed or failing report cannot hold up the rest.
      // "12,1" becomes point 12, state 1; a text without a comma is skipped.
      meldingen.erase(meldingen.begin());
      const size_t komma = regel.find(',');
      int32_t punt = 0, stand = 0;
      if (komma == std::string::npos || !IsHeelGetal(regel.substr(0, komma), punt) ||
          !IsHeelGetal(regel.substr(komma + 1), stand))
        continue;
      NoodstopStap(Fouten, "Bezetmelding", [&om, punt, stand] {
        om.IbPuntMelding(static_cast<uint16_t>(punt), static_cast<uint16_t>(stand));
      });
    }
  }
  NoodstopStap(Fouten, "HCCM", [&om] { om.HccmBezigWissen(); });
  om.ZetStatusTekst({});
  NoodstopStap(Fouten, "Noodstopvenster", [&om] { om.ToonNoodstopVenster(false); });
  if ((u_varia::InitWisOpn || u_varia::InitSeinOpn || om.StandenGewijzigd()) && !om.WachtOpWissels()) {
    // Set before the step runs, so that the turnouts and signals are not sent a second time while
    // this is pending.
    om.WachtOpWissels() = true;
    NoodstopStap(Fouten, "Wissels en seinen", [&om] {
      om.MaakWisselsVrij(false);
      om.InitWisselsEnSeinen(2);
      // Only what was sent counts as sent.
      om.StandenGewijzigd() = false;
    });
  }
  if (u_varia::BlokSysteem && om.HeeftBlokgroepen())
    NoodstopStap(Fouten, "Blokgroepen", [&om] { om.BijwerkenBlokgroepen(); });
  // Controls that were already locked before the stop stay locked. Otherwise they are freed first
  // and then the mode remembered by NoodstopAan is chosen again, since locking had replaced it.
  if (!loop_.BedieningWasGeblokkeerd) {
    NoodstopStap(Fouten, "Bediening vrijgeven", [&om] { om.ZetBedieningGeblokkeerd(false); });
    NoodstopStap(Fouten, "Soort rijden", [this, &om] { om.KiesSoortRijden(loop_.RijdenVoorNoodstop); });
  }
  NoodstopStap(Fouten, "Standaard tabblad", [&om] { om.ZetDefaultTabTijd(); });
  if (om.IsVerbonden(TPoort::Hsi88)) NoodstopStap(Fouten, "HSI-88", [&om] { om.HsiMeldStand(); });
  if (u_varia::SpookRust != 0) {
    u_varia::SpookActief = false;
    om.ZetSpookRustTot(NuTick() + u_varia::SpookRust);
  }
  return true;
}

void TNoodstopStappen::NoodstopPerLok(bool Aan, std::vector<std::string>& Fouten) {
  TNoodstopOmgeving& om = *omgeving_;
  if (om.IsSnelheidsmeting() && om.RijwindowOpen()) {
    if (!Aan) NoodstopStap(Fouten, "Snelheidsmeting", [&om] { om.KlikMeetknop(); });
    return;
  }
  // Works on a copy with a new look-up for each loco, as in NoodstopAan: VerwerkNoodstop may
  // change the list.
  const std::vector<u_lok::TLokRij*> lokken = om.LokRijen();
  for (u_lok::TLokRij* rij : lokken) {
    if (!InLijst(om.LokRijen(), rij)) continue;
    NoodstopStap(Fouten, "Locomotief", [&om, rij, Aan] { om.VerwerkNoodstop(rij, Aan); });
  }
}

void TNoodstopStappen::ControleerSysteemNoodstop() {
  // Does nothing until the moment armed by NoodstopAan. While the station still reports its stop,
  // it is asked again a second later.
  if (u_varia::TickNu < loop_.SysteemNoodstopControle) return;
  if (omgeving_->GetSysteemNoodstop()) {
    loop_.SysteemNoodstopControle = NuTick() + 1000;
    return;
  }
  // Disarmed before the lift, so the following cycles do not ask for it again.
  loop_.SysteemNoodstopControle = u_tick::kNietGewapend;
  loop_.ZetNoodstop(false);
}

}  // namespace u_noodstop
