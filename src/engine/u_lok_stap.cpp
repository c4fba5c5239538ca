/*
 * Carries one locomotive through one cycle. VerwerkLok works directly on the run record: timers
 * and per-system work come first, then either the departure path or the detector, next-block and
 * speed path, then the hand controller, wait text, functions and the drive command. The steps talk
 * to each other through fields of that record, such as Zenden, WachtReden and the deadlines, so a
 * change made early in the cycle is picked up later in the same cycle. Deadlines are compared with
 * u_varia::TickNu, and kGeen marks one that is not armed. VerwerkHandregelaar changes the wanted
 * step or sets Zenden, and the sending is left to VerwerkLok.
 */
#include "u_lok_stap.h"

#include <algorithm>
#include <string>

#include "U_basis.h"
#include "ansi.h"
#include "Sein.h"
#include "Wissels.h"
#include "u_lok_centrale.h"
#include "u_lok_claim.h"
#include "u_lok_diensten.h"
#include "u_lok_opdracht.h"
#include "u_lok_positie.h"
#include "u_lok_vasteroute.h"
#include "u_lok_volgend.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_lok.h"
#include "u_lok_hulp.h"

namespace u_lok {

namespace {

using hulp::kGeen;

// A polling deadline is due once the cycle time has passed it; one that was
// never armed is due at once (else the first poll would never come).
bool IsPollMoment(int64_t Tijd) { return Tijd == kGeen || u_varia::TickNu > Tijd; }

// A deadline that means "none" while unarmed is due only once armed and passed.
bool IsVerstreken(int64_t Tijd) { return Tijd != kGeen && u_varia::TickNu > Tijd; }

// The table is indexed by kind and then by direction, with 1 for forward. The hand controller uses
// kind 1 between steps up and kind 2 between steps down.
int MassaVertraging(const TLokRij& Lok, int Soort) {
  return Lok.StapTijden[static_cast<size_t>(Soort)][Lok.Vooruit ? 1 : 0];
}

// Works out whether the overview row should be hidden and passes it on when that changes. Trailing
// units (TractieRol 2) are left alone. The branches are tried in order, so the automatic rules win
// over the network rule, which wins over the rule for manual locomotives; if none applies the row
// is shown.
void ZetOverzichtVerborgen(TLokRij& Lok) {
  if (Lok.TractieRol == 2) return;
  TLokDiensten& diensten = LokDiensten();
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  const bool automatisch = IsAutomatisch(&Lok);
  const bool nietsVerbergen = mdi && mdi->IsNietsVerbergen();
  const bool stil = diensten.StaatStil(Lok);
  bool verborgen = false;
  if (u_varia::FormOverAutoHide != 0 && !nietsVerbergen && automatisch && !Lok.NetwerkElders) {
    const bool wacht = Lok.Wachttijd >= 1 || !Lok.VertrekTijd.empty();
    const bool opstelBereikt = Lok.HuidigBlok && diensten.IsOpstelblokBereikt(Lok.HuidigBlok, Lok);
    switch (u_varia::FormOverAutoHide) {
      case 1: verborgen = wacht; break;
      case 2: verborgen = stil && !diensten.IsBezig(Lok) && !Lok.VolgendBlok; break;
      case 3:
        verborgen = wacht || (mdi && (mdi->IsNaarOpstelblokken() || mdi->IsNietRijden()) && opstelBereikt && stil &&
                              !Lok.VolgendBlok);
        break;
      case 4: verborgen = opstelBereikt && !diensten.IsBezig(Lok) && !Lok.VolgendBlok; break;
      case 5: verborgen = Lok.Foutmeldingen == 0; break;
      default: break;
    }
    // This extra rule can only hide a row. It never shows one that the chosen mode above has
    // already hidden.
    if (u_varia::FormOverAutoHideHstp && Lok.HandmatigeStop && Lok.HuidigBlok && Lok.Stap == 0 &&
        Lok.GewensteStap == 0)
      verborgen = true;
  } else if (u_varia::NetwerkModus && u_varia::FormOverAutoHideNib) {
    verborgen = !Lok.HuidigBlok || Lok.NetwerkElders;
  } else if (u_varia::FormOverAutoHide != 0 && u_varia::OverHideNaut && !automatisch && !nietsVerbergen) {
    verborgen = true;
  } else if (u_varia::FormOverAutoHide == 0 && automatisch) {
    // With auto-hide off, an automatic locomotive keeps whatever visibility it had; falling
    // through would force the row visible.
    return;
  }
  if (verborgen != Lok.RegelVerborgen) {
    Lok.RegelVerborgen = verborgen;
    diensten.ZetRegelVerborgen(Lok, verborgen);
  }
}

// Fills in a reason when the earlier steps of the cycle left WachtReden empty. The tests run from
// specific to general: point control, then a route that is set or not needed, then the selection
// of a stabling track, and last the turnouts that are still being set.
void ZetWachtTekst(TLokRij& Lok) {
  TLokDiensten& diensten = LokDiensten();
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  if (Lok.PuntControle) {
    diensten.ControleerPuntBezet(Lok);
    return;
  }
  if (Lok.RouteGezet || !Lok.VolgendBlok) {
    if (!diensten.IsStartKlaar(Lok) && Lok.VolgendBlok) {
      if (Lok.OverwegTijd != kGeen && u_varia::TickNu < Lok.OverwegTijd) {
        const int64_t ms = Lok.OverwegTijd - u_varia::TickNu;
        // Rounds to the nearest second and adds one, so the text does not show 0 while the wait
        // lasts: 1200 ms gives 1700 / 1000 + 1 = 2, and 300 ms gives 1. The upper bound keeps the
        // cast to int in range.
        const int seconden = static_cast<int>(std::min<int64_t>((ms + 500) / 1000 + 1, 2147483647));
        Lok.WachtReden = U_basis::GeefDuurTekst("Overweg sluit; nog ", seconden, 0);
      } else if (!Lok.NetwerkWacht) {
        Lok.WachtReden = "Netwerk pc nog niet gereed!";
      }
    } else if (Lok.AutomatischeStop && Lok.Stap > 0 && Lok.GereserveerdeBlokken.empty()) {
      Lok.WachtReden = "Automatische stop";
    } else if (Lok.HandmatigeStop && !Lok.VolgendBlok) {
      Lok.WachtReden = Lok.Stap > 0 ? "Handmatige stop" : "Handmatig gestopt!";
    } else if (u_varia::MaxRijdendeTreinen != 999 && IsAutomatisch(&Lok) && Lok.Stap == 0 && mdi &&
               mdi->GeefRijdendeTreinen() >= u_varia::MaxRijdendeTreinen) {
      Lok.WachtReden = "Teveel rijdende treinen!";
    }
    return;
  }
  if (Lok.HccmOpstelSelectie) {
    Lok.WachtReden = "HCCM: opstelspoor selectie!";
    return;
  }
  Lok.WachtReden = "Wissels nog niet gezet!";
  const int systeem = u_varia::DigitaalSysteem;
  // The turnout named is the one still being set: one that is already set
  // may stay at the head of the list.
  auto* wissel = dynamic_cast<Wissels::TWissel*>(GeefWisselInUitvoering(Lok));
  const bool bevestigd = systeem == 7 || systeem == 12 || systeem == 13 || (systeem == 6 && u_varia::IbLoconet);
  // Without a turnout in progress, or on a system not listed above, the general text stands
  // without a number and no feedback deadline is started.
  if (!wissel || !bevestigd) return;
  const std::string nummer = std::to_string(wissel->WisselNummer);
  Lok.WachtReden += " (" + nummer + ")";
  // The clock starts once the main window has no orders left to process, so time spent in that
  // queue does not count against the turnout. DinMldWis is in seconds: 5 at tick 20000 gives a
  // deadline of 25000, which is due from 25001.
  if (Lok.TerugmeldTijd == kGeen && u_varia::DinMldWis > 0 && systeem == 7 && mdi &&
      mdi->GeefTeVerwerkenOpdrachten() == 0)
    Lok.TerugmeldTijd = u_varia::TickNu + static_cast<int64_t>(u_varia::DinMldWis) * 1000;
  if (IsVerstreken(Lok.TerugmeldTijd)) {
    std::string melding = "Terugmelding uit Dinamo voor wissel " + nummer + " niet ontvangen (loc: " +
                          Lok.NaamAdres + ").";
    if (u_varia::DinCorr) {
      melding += " Verstuur de opdracht opnieuw!";
      wissel->StuurStandOpnieuw();
    }
    if (mdi) mdi->ToonMelding(melding);
    // Disarming limits the message to one per deadline. If the turnout is still pending in a later
    // cycle, a new deadline is armed and the message can come again.
    Lok.TerugmeldTijd = kGeen;
  }
}

}  // namespace

// Digital and game-port controllers report a state, which is compared with the record. The HCCM
// and detector kinds have buttons only, so their step is built up here over several cycles. Other
// kinds are ignored. The ...Gezien marks turn a held button into a single press and must be
// updated after they have been tested.
void VerwerkHandregelaar(TLokRij& Lok, const u_varfil::TFileHand& Regelaar, THandStand& Stand) {
  TLokDiensten& diensten = LokDiensten();
  const bool automatisch = IsAutomatisch(&Lok);
  const uint8_t soort = Regelaar.handtype;
  if (soort == kHandDigitaal || soort == kHandGamepoort) {
    const bool f1Nieuw = Stand.F1 && !Stand.F1Gezien;
    if (automatisch) {
      // This action follows the level of F1, so it repeats while the button is held; the light
      // action below uses f1Nieuw and toggles once per press.
      if (Regelaar.f1actie == kF1Stopophef && Stand.F1) diensten.OpheffenStop(Lok);
      const int getoond = Lok.SnelheidsModus == 2 ? GeefGecorrigeerdeStap(&Lok) : diensten.GeefHuidigeStap(Lok);
      // The second condition keeps asking for a command as long as the last shown step was 0 while
      // the record still has a running step.
      if (getoond != Lok.LaatsteHandStap || (Lok.LaatsteHandStap == 0 && Lok.Stap > 0)) Lok.Zenden = true;
      Lok.LaatsteHandStap = static_cast<uint8_t>(std::clamp(getoond, 0, 255));
    } else {
      if (Regelaar.kbwdrukricht) {
        // A press while running stops the locomotive and does not reverse it. Reversing takes a
        // new press once it stands still.
        if (Stand.RichtingKnop && !Stand.RichtingKnopGezien) {
          if (diensten.StaatStil(Lok))
            diensten.KeerRichting(Lok);
          else
            diensten.StopLok(Lok, 5);
        }
      } else if (Lok.Vooruit != Stand.Vooruit) {
        diensten.KeerRichting(Lok);
      }
      if (soort == kHandDigitaal) {
        if (Lok.LichtStand != Stand.Licht) diensten.ZetLicht(Lok, Stand.Licht);
      } else if (Regelaar.f1actie == kF1Licht && f1Nieuw) {
        diensten.ZetLicht(Lok, !Lok.LichtStand);
      }
      Lok.SnelheidHerberekenen = true;
    }
    Stand.RichtingKnopGezien = Stand.RichtingKnop;
    Stand.F1Gezien = Stand.F1;
    Lok.HandGewijzigd = false;
    return;
  }
  if (soort != kHandHccm && soort != kHandMeldingangen) return;

  const uint8_t maxStap = Lok.MaxStapRichting(Lok.Vooruit);
  // Under automatic control the buttons move the controller's own step and leave GewensteStap
  // alone; under manual control they move GewensteStap itself.
  int d = automatisch ? Stand.Stap : Lok.GewensteStap;
  // The latch is set whenever the two buttons are not held together and cleared at the end of a
  // call in which they are. A held Stoppen+Shift therefore reverses at most once, and a press that
  // began while running does not reverse after the stop until a button is released.
  if (!Stand.Stoppen || !Stand.Shift) Stand.ShiftGrendel = true;
  if (Stand.Stoppen) {
    if (Lok.Stap > 0) {
      // Step 1 with a deadline of 0, which counts as armed and long past, cuts the ramp short: the
      // remaining step down to 0 need not wait for a running delay.
      Lok.Stap = 1;
      Lok.VolgendeStapTijd = 0;
      d = 0;
    } else if (!automatisch && Stand.Shift && Stand.ShiftGrendel) {
      diensten.KeerRichting(Lok);
    }
  } else if (Stand.Remmen && d > 0) {
    if (Stand.Shift && !automatisch) {
      d = 0;
    } else if (IsPollMoment(Lok.AfremTijd)) {
      // One step per delay while the button is held. Steps below StartStap are skipped: with
      // StartStap 4 the step goes 5, 4, 0.
      Lok.AfremTijd = u_varia::TickNu + MassaVertraging(Lok, 2);
      --d;
      if (d < Lok.StartStap) d = 0;
    }
  } else if (Stand.Rijden && d < maxStap) {
    if (d == 0 && Lok.PuntControle && automatisch) diensten.OpheffenStop(Lok);
    if (Stand.Shift && !automatisch) {
      d = maxStap;
    } else if (IsPollMoment(Lok.OptrekTijd)) {
      Lok.OptrekTijd = u_varia::TickNu + MassaVertraging(Lok, 1);
      ++d;
      // The first step up from 0 jumps straight to StartStap, the mirror image of braking.
      if (d < Lok.StartStap) d = Lok.StartStap;
    }
  }
  if (Stand.Actieknop != Stand.ActieknopGezien) {
    if (Stand.Actieknop && Regelaar.f1actie == kF1Noodstop && Lok.Stap > 0) {
      Lok.Stap = 1;
      Lok.VolgendeStapTijd = 0;
      d = 0;
    }
    if (Stand.Actieknop && Regelaar.f1actie == kF1Licht) diensten.ZetLicht(Lok, !Lok.LichtStand);
    Stand.ActieknopGezien = Stand.Actieknop;
  }
  d = std::clamp(d, 0, 255);
  if (automatisch) {
    if (d != Stand.Stap) {
      Stand.Stap = d;
      Lok.Zenden = true;
    }
  } else if (d != Lok.GewensteStap) {
    // An unarmed deadline would never come due, so a new wish arms it with 0. A deadline that is
    // already running is kept, so that repeated presses do not shorten the ramp.
    if (Lok.VolgendeStapTijd == kGeen) Lok.VolgendeStapTijd = 0;
    Lok.GewensteStap = static_cast<uint8_t>(d);
  }
  if (Stand.Stoppen && Stand.Shift) Stand.ShiftGrendel = false;
}

// The order of the steps matters, because later ones read what earlier ones set. WachtReden is
// cleared only at a processing moment; in other cycles the old text is put aside, the steps may
// overwrite it, and it is put back before the status bar is filled.
bool VerwerkLok(TLokRij& Lok) {
  TLokDiensten& diensten = LokDiensten();
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  const int64_t nu = u_varia::TickNu;

  // 1. Processing moment: wait texts found outside one are discarded.
  const bool verwerk = diensten.IsVerwerkMoment(Lok);
  std::string bewaardeReden;
  if (verwerk)
    Lok.WachtReden.clear();
  else
    bewaardeReden = Lok.WachtReden;

  // 2. Drive-window flash.
  if (IsVerstreken(Lok.KnipperTijd)) {
    if (Lok.RijVenster) diensten.KnipperRijVenster(Lok);
    Lok.KnipperTijd = nu + 500;
  }
  if (Lok.KnipperTijd != kGeen) u_varia::KnipperenNodig = true;

  // 3. Massoth: nothing runs until the station released the locomotive.
  if (u_varia::DigitaalSysteem == 15 && Lok.MassothStatus != 1 && mdi && mdi->IsVerbonden()) {
    if (Lok.ControleerStap && diensten.IsStapControleActief()) diensten.ControleerAantalStappen(Lok, false);
    if (IsAutomatisch(&Lok) || Lok.RijVenster) {
      // Status 0 asks for the locomotive again every 2500 ms, the first time at once because the
      // deadline is not yet armed.
      if (Lok.MassothStatus == 0 && IsPollMoment(Lok.MassothTijd)) {
        diensten.MassothLocOpdracht(Lok, true);
        Lok.MassothTijd = nu + 2500;
      } else if (Lok.MassothStatus == 2 && IsAutomatisch(&Lok)) {
        Lok.WachtReden = "Nog op handregelaar Massoth";
      }
    }
    return false;
  }

  // 4. Step-count check.
  if (Lok.ControleerStap && diensten.IsStapControleActief()) diensten.ControleerAantalStappen(Lok, false);
  // 5. Timed functions.
  if (!Lok.GeplandeSchakelingen.empty()) diensten.VerwerkFunctieSchakelingen(Lok);
  // 6. Light off while standing.
  if (Lok.LichtUitTijd != kGeen && nu >= Lok.LichtUitTijd) {
    if (Lok.LichtUitBijStilstand && diensten.StaatStil(Lok)) {
      diensten.ZetLicht(Lok, false);
      Lok.Zenden = true;
    }
    // The deadline is dropped even when the locomotive was moving, so the light is not switched
    // off later at the next stop by this same deadline.
    Lok.LichtUitTijd = kGeen;
  }
  // 7. Timed direction wish.
  if (!Lok.GewensteRichting.empty() && Lok.KeerMoment > 0 && Lok.KeerMoment >= Lok.Wachttijd &&
      Lok.KeerMoment >= Lok.Wachttijd2) {
    // The wish is tested against the present direction, so a locomotive that already faces the
    // right way is not turned. KeerMoment is cleared in both cases, which makes this a single
    // attempt.
    if ((Lok.Vooruit && Lok.GewensteRichting == "a") || (!Lok.Vooruit && Lok.GewensteRichting == "v")) {
      Lok.OmgekeerdDoorTijd = true;
      diensten.KeerRichting(Lok);
    }
    Lok.KeerMoment = 0;
  }
  // 8. Network.
  if (u_varia::NetwerkModus) {
    // The released blocks are forgotten once their time is due, however
    // late the step comes.
    if (!Lok.VrijgegevenBlokken.empty() && Lok.VrijgaveTijd != kGeen && nu >= Lok.VrijgaveTijd)
      Lok.VrijgegevenBlokken.clear();
    if (u_varia::NetwerkServerControle >= 1 && mdi && !mdi->IsNetwerkActiefGekozen() && Lok.NetwerkStatus == 1) {
      u_varrdn::LokDiensten->VrijgevenLaatsteBlok(&Lok);
      const std::string tekst = "Loc " + platform::KleineLetters(Lok.KorteNaam) + ": netwerkserver uitgevallen!";
      mdi->SchrijfLog(256, tekst);
      mdi->VoegMeldingToe(tekst);
    }
  }
  // 9. Waiting conditions of a fixed route.
  if (Lok.WachtVoorwaardenActief && IsOpVasteTreinroute(&Lok) && !Lok.VolgendBlok &&
      (diensten.StaatStil(Lok) || Lok.VerwachtePunten.empty() || (Lok.WachtToestand >= 1 && Lok.WachtToestand <= 8)))
    Lok.WachtReden = diensten.ControleerWachtVoorwaarden(Lok, 0);
  // 10. Countdown.
  if (Lok.Wachttijd > 0 || Lok.Wachttijd2 > 0 || Lok.VoorwaardeWachttijd > 0 || !Lok.VertrekTijd.empty())
    diensten.VerwerkWachttijd(Lok);
  // 11. Standing counter: whole seconds, restarted after a pause.
  if (mdi && (mdi->IsVolgensBestemming() || mdi->IsGeheelAutomatisch()) && Lok.Stap == 0 && Lok.GewensteStap == 0) {
    if (Lok.StilstandTijd == kGeen) {
      Lok.StilstandTijd = nu + 1000;
    } else if (nu >= Lok.StilstandTijd) {
      ++Lok.StilstandTeller;
      // Slight lateness is caught up by moving the deadline a fixed second, so the count does not
      // drift: due at 10000 and seen at 10040, the next is 11000. Seen at 12000, more than 1500 ms
      // late, it restarts at 13000 and the missed seconds are not counted.
      if (nu - Lok.StilstandTijd > 1500)
        Lok.StilstandTijd = nu + 1000;
      else
        Lok.StilstandTijd += 1000;
    }
  }
  // 12. DINAMO block switch-off.
  if (u_varia::DigitaalSysteem == 7 && Lok.DinBlokUitWaarde != 0 && IsVerstreken(Lok.DinBlokUitTijd) &&
      Lok.BlokModule) {
    CentraleDiensten().DinZetBlokUit(Lok.BlokModule->BlokNummer, Lok.DinBlokUitWaarde);
    // Value 0 means nothing is pending, so the switch-off goes out once. While BlokModule is null
    // the request stays pending.
    Lok.DinBlokUitWaarde = 0;
    Lok.DinBlokUitTijd = kGeen;
  }
  // 13. ECoS.
  if (u_varia::DigitaalSysteem == 10 && diensten.IsEcosLocBesturing()) {
    if (!Lok.EcosId) {
      if (IsPollMoment(Lok.EcosControleTijd)) {
        diensten.ControleerAantalStappen(Lok, false);
        Lok.EcosControleTijd = nu + 250;
      }
    } else if (!Lok.EcosId2 && Lok.DecoderAdres2 > 0 && IsPollMoment(Lok.EcosControleTijd)) {
      // The second address gets its turn once the first has an object id, so both can share one
      // deadline.
      diensten.ControleerAantalStappen(Lok, true);
      Lok.EcosControleTijd = nu + 250;
    }
    if (IsVerstreken(Lok.EcosVrijTijd)) {
      if (Lok.EcosId > 0) diensten.EcosGeefLocVrij(Lok.EcosId);
      if (Lok.EcosId2 > 0) diensten.EcosGeefLocVrij(Lok.EcosId2);
      Lok.EcosVrijTijd = kGeen;
    }
  }
  // 14. Departure path or running path.
  const bool vertrekPad = !Lok.VertrekTijd.empty() || Lok.Wachttijd > 0 ||
                          (Lok.Wachttijd == 0 && Lok.AutomatischeStop && !Lok.VolgendBlok &&
                           Lok.GereserveerdeBlokken.empty() && diensten.StaatStil(Lok) && Lok.StopReeks.empty());
  if (vertrekPad) {
    diensten.VerwerkVertrek(Lok);
  } else {
    // The state before the sub-steps is kept to detect a change afterwards. If block, next block,
    // running state or number of reserved blocks differs, the main window is told which locomotive
    // changed.
    u_varrdn::TBlok* huidig = Lok.HuidigBlok;
    u_varrdn::TBlok* volgend = Lok.VolgendBlok;
    const bool rijdend = diensten.GeefHuidigeStap(Lok) > 0;
    const uint8_t gereserveerd = static_cast<uint8_t>(Lok.GereserveerdeBlokken.size());
    diensten.VerwerkBezetmeldingen(Lok);
    if (!mdi || mdi->MagLokWijzigen(Lok.LokId)) {
      // The restrictions depend on the train length and must be rebuilt before the next block and
      // the speed are determined from them.
      if (Lok.TreinLengte != Lok.BeperkingenLengte) diensten.BouwBeperkingen(Lok);
      BepaalVolgendBlok(Lok, verwerk);
      diensten.BepaalSnelheid(Lok);
    }
    if (mdi && (huidig != Lok.HuidigBlok || volgend != Lok.VolgendBlok ||
                rijdend != (diensten.GeefHuidigeStap(Lok) > 0) ||
                gereserveerd != static_cast<uint8_t>(Lok.GereserveerdeBlokken.size())))
      mdi->ZetWijzigendeLok(Lok.LokId);
  }
  // 15. Overview auto-hide.
  ZetOverzichtVerborgen(Lok);
  // 16. Read-back of the locomotive state.
  if (u_varia::ActueelCheckHand != 0 && IsPollMoment(Lok.VolgendeLocUitlezing) && u_varia::CommPort > 0 &&
      !u_varia::NoCommPrt && !Lok.Handregelaar && Lok.RijVenster && !Lok.EersteStap && Lok.TractieRol != 2) {
    Lok.VolgendeLocUitlezing = u_tick::GeefTickCount() + u_varia::ActueelCheckHand;
    diensten.LeesLocStand(Lok);
  }
  // 17. Hand controller.
  if (Lok.Handregelaar) {
    if (THandStand* stand = diensten.GeefHandStand(Lok)) {
      const uint8_t soort = Lok.Handregelaar->handtype;
      // The button kinds are handled in every cycle, because a held button must keep stepping as
      // its delay expires even when nothing new is reported.
      if (Lok.HandGewijzigd || stand->Gewijzigd || soort == kHandHccm || soort == kHandMeldingangen) {
        stand->Gewijzigd = false;
        VerwerkHandregelaar(Lok, *Lok.Handregelaar, *stand);
      }
    }
  }
  // 18. Signals no longer open for a route nor held for a block.
  std::erase_if(Lok.GezetteSeinen, [](Wissels::TSein* s) { return !s || (!s->StraatOpen && !s->Blok); });
  // 19. DINAMO feedback deadline.
  if (u_varia::DigitaalSysteem == 7 && Lok.WachtObjecten.empty()) Lok.TerugmeldTijd = kGeen;
  // 20. Wait texts.
  if (Lok.WachtReden.empty()) ZetWachtTekst(Lok);
  // 21. Functions.
  diensten.BepaalFunctieStanden(Lok);
  // 22. Send.
  if (Lok.Zenden) {
    const int systeem = u_varia::DigitaalSysteem;
    const bool wachtOpControle = (systeem == 6 || systeem == 13 || systeem == 15) && Lok.ControleerStap &&
                                 diensten.IsStapControleActief();
    // While the step-count check is still open the command is held back. Zenden is not cleared
    // here, so it is tried again in the next cycle.
    if (!wachtOpControle) StuurRijOpdracht(&Lok, 0);
  }
  // 23. Reverse when standing.
  if (Lok.KerenBijStilstand && Lok.Stap == 0) {
    // Comes after the send, so a command that was due goes out before the direction changes.
    diensten.KeerRichting(Lok);
    Lok.KerenBijStilstand = false;
  }
  // 24. Result.
  bool rijdt = Lok.Stap > 0 && Lok.TractieRol != 2;
  // Cleared after the read-back step has used it, which keeps the read-back out of a locomotive's
  // first cycle.
  Lok.EersteStap = false;
  if (u_varia::NetwerkModus && Lok.NetwerkLok != -1) rijdt = false;
  // 25.
  if (!verwerk) Lok.WachtReden = bewaardeReden;
  // 26. Status bar.
  switch (u_varia::StatusBalk) {
    case 0: Lok.StatusbalkTekst = Lok.WachtReden; break;
    case 1: Lok.StatusbalkTekst = Lok.RijTekst; break;
    case 2: Lok.StatusbalkTekst = Lok.Stap == 0 ? Lok.WachtReden : Lok.RijTekst; break;
    default: break;
  }
  // 27.
  Lok.LichtDoorActie = false;
  return rijdt;
}

}  // namespace u_lok
