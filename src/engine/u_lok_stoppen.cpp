// Stopping a locomotive, taking it off the layout, the emergency stop per
// locomotive, lifting a stop, giving reserved blocks back and moving on into
// the next block.
#include "u_lok_stoppen.h"

#include <algorithm>

#include "Sein.h"
#include "Wissels.h"
#include "u_lok_automatisch.h"
#include "u_lok_blok.h"
#include "u_lok_diensten.h"
#include "u_lok_klein.h"
#include "u_lok_opdracht.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_lok_vasteroute.h"
#include "u_varfil.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace u_lok {

namespace {

using namespace u_systemen;

using u_varrdn::TBlok;

constexpr uint8_t kStapTractie = 11;

// May be null, so each use tests it first.
u_varrdn::TMdiModel* StopMdi() { return u_varrdn::f_mdi; }

// The text is the coded decoder address followed directly by the value in decimal digits.
void StuurNetwerk(int Code, const TLokRij& r, int32_t Waarde) {
  u_varnet::StuurNaarServer(Code, u_varnet::CodeerWoord(r.DecoderAdres) + std::to_string(Waarde));
}

// The current fixed-route step is of kind 11 with an option text that
// begins with Letter.
bool IsStap11Met(const TLokRij& r, char Letter) {
  const u_varfil::TFileDvre* stap = GeefHuidigeStap(&r);
  return stap && stap->Rijgedrag == kStapTractie && !stap->VerderAls.empty() && stap->VerderAls[0] == Letter;
}

void WisRemMeting(TLokRij& r) {
  r.RemStand1 = 0;
  r.RemStand2 = 0;
  r.RemWaarde = 2147483647.0;
  r.RemTeller = 0;
}

// The light form of a stop: next block, reservations and route stay, so the train can go on later.
// PuntControle marks the pause and OpheffenStop takes it away. For a locomotive run by another PC
// only a message goes out, and the local timers and distances are left as they are.
void Pauzeer(TLokRij& r, uint8_t Vlaggen) {
  if (!(Vlaggen & kStopGeenPuntControle)) r.PuntControle = true;
  if (u_varia::NetwerkModus && r.NetwerkLok != -1) {
    StuurNetwerk(27, r, r.NetwerkLok);
  } else {
    r.StapMoment = u_tick::kNietGewapend;
    r.StapMoment2 = u_tick::kNietGewapend;
    r.VirtueelAfstand = -1.0;
    WisBlokAfstanden(&r);
  }
}

// Ends automatic running and clears everything the train held ahead of it. The current block
// stays: the locomotive still stands there, and HaalLokVanBaan takes it out afterwards.
void VolledigeStop(TLokRij& r, uint8_t Vlaggen) {
  TLokDiensten& ld = LokDiensten();
  u_varrdn::TMdiModel* mdi = StopMdi();
  if (u_varia::NetwerkModus) {
    // Both messages need the PC numbers, so they are sent before the fields go back to -1.
    if (r.NetwerkLok != -1) StuurNetwerk(27, r, r.NetwerkLok);
    if (r.NetwerkVolgendePc != -1) {
      StuurNetwerk(23, r, r.NetwerkVolgendePc);
      r.NetwerkVolgendePc = -1;
    }
    r.NetwerkLok = -1;
    r.NetwerkStatus = 0;
    r.NetwerkTestKlaar = true;
  }
  // The next block is given back only when the caller asks for it. The blocks reserved beyond it
  // are released in either case.
  if ((Vlaggen & kStopVolgendBlokVrij) && r.VolgendBlok) {
    TBlok* volgend = r.VolgendBlok;
    volgend->VrijOphef(-1, nullptr, 0, false);
    volgend->MaakSchoon();
    ZetVolgendBlok(&r, nullptr);
  }
  for (TBlok* b : r.GereserveerdeBlokken) {
    b->VrijOphef(-1, nullptr, 0, false);
    b->MaakSchoon();
  }
  r.GereserveerdeBlokken.clear();
  r.BlokOvergangen.clear();
  for (Wissels::TSein* sein : r.GezetteSeinen) {
    if (!sein) continue;
    sein->GeefVrij();
    if (mdi) mdi->VerwijderSeinUitDetectoren(sein);
  }
  r.GezetteSeinen.clear();
  // Besides the reservation itself the reference to the locomotive is removed, since
  // VrijgevenTotWissel recognises its turnouts by it.
  for (Wissels::TWisselBasis* w : r.WachtObjecten) {
    if (!w) continue;
    w->WisReservering();
    w->ReserveringLok = nullptr;
  }
  r.WachtObjecten.clear();
  r.PendingActies.clear();
  if (TBlok* huidig = r.HuidigBlok) {
    huidig->VrijOphef(-1, nullptr, 0, false);
    if (mdi) mdi->BlokStopKnipperen(huidig);
    huidig->WisVerwachteLok(&r);
    if (u_varia::DigitaalSysteem == kDinamo && huidig->BlokModule) r.BlokModule = nullptr;
  }

  ZetAutomatisch(&r, false, false, (Vlaggen & kStopRouteVerwijderen) != 0);

  ZetVorigBlok(&r, nullptr);
  r.SnelheidHerberekenen = false;
  r.Versturen() = true;
  r.WachtVoorwaardenActief = false;
  r.WachtBezetmelders.clear();
  r.WachtToestand = 0;
  r.GemarkeerdBlok = nullptr;
  r.TreintypeVoorwaarde = 0;
  r.TreintypeAantal = 0;
  r.VolgendeStapTijd = 0;
  r.OmgekeerdDoorTijd = false;
  r.GewensteRichting.clear();
  r.VertrekRichting.clear();
  r.KeerMoment = 0;
  r.KortTrein = false;
  r.HccmOpstelSelectie = false;
  r.VertrekTijd.clear();
  WisRemMeting(r);
  r.PuntControle = false;
  // The second status text moves up to the status bar, so it must be copied before it is cleared.
  r.StatusbalkTekst = r.StatusTekst2;
  r.StatusTekst2.clear();
  // Text and phase go together; a phase left behind would make the next stop sequence start
  // halfway.
  r.StopReeks.clear();
  r.StopReeksFase = 0;
  r.StilstandTijd = u_tick::kNietGewapend;
  r.StilstandTeller = 0;
  r.RouteZoekenActief() = false;
  r.ZoekRouteBestand.clear();

  // On a HCCM system a stop with the pause flag leaves the locomotive on its block cards. This
  // happens when a pause is asked for a locomotive that is not automatic, which ends up in this
  // full stop.
  if (u_varia::BlokSysteem && mdi && !(u_varia::DigitaalSysteem == kHccm && (Vlaggen & kStopPauze)))
    mdi->VerwijderLokUitBlokkaarten(&r, false);
  // The texts are emptied in place, so the number of entries stays the same.
  for (std::string& punt : r.BezetPunten) {
    if (!punt.empty() && mdi) mdi->VerplaatsBezetLok(&r, punt, "");
    punt.clear();
  }
  r.BlokAfstand = 0;
  r.BlokTijd = 0;
  r.VirtueelAfstand = -1.0;
  r.StapCorrectie = 0;
  r.VerwachtePunten.clear();
  r.StapCorrecties.clear();
  r.OverzichtTeksten.clear();
  r.LaatsteLocStand.clear();
  // Whether there was a condition is remembered first, because the functions are switched only
  // after the condition has been cleared.
  const bool voorwaarde = !r.FunctieVoorwaarde.empty();
  r.FunctieVoorwaarde.clear();
  r.VertrekTijd.clear();
  if (voorwaarde) ld.SchakelVoorwaardeFuncties(r);
  if (r.HuidigBlok) std::erase(r.Geclaimd, static_cast<void*>(r.HuidigBlok));
}

// Gives Blok back from the end of the reservation: its queued routes set,
// its items released, off the list (or, with an empty list, no next block),
// freed or cleaned, and its id noted among the blocks given back.
void GeefBlokTerug(TLokRij& r, TBlok* Blok, bool MaakVrij) {
  // Blok must be the block LaatsteVooruit returns: the end of the list is removed without
  // comparing it.
  Blok->ZetWachtendeWisselstraten();
  Blok->VrijOphef(-1, nullptr, 0, false);
  if (!r.GereserveerdeBlokken.empty())
    r.GereserveerdeBlokken.pop_back();
  else
    ZetVolgendBlok(&r, nullptr);
  if (MaakVrij)
    Blok->MaakVrij();
  else
    Blok->MaakSchoon();
  // The first block given back starts the timer and later ones do not move it. Blocks 12 and 7
  // give the text "12,7".
  if (r.VrijgegevenBlokken.empty()) r.VrijgaveTijd = u_varia::TickNu + u_varia::NetwerkAanvraagInterval;
  if (!r.VrijgegevenBlokken.empty()) r.VrijgegevenBlokken += ',';
  r.VrijgegevenBlokken += std::to_string(Blok->Id);
}

// The last block reserved ahead of the train: the last reserved block, else
// the next block; never the block it stands in.
TBlok* LaatsteVooruit(const TLokRij& r) {
  if (!r.GereserveerdeBlokken.empty()) return r.GereserveerdeBlokken.back();
  return r.VolgendBlok;
}

// On a fixed route whose current step is for Blok, the route steps back one
// step; below the second step it ends.
void StapTerug(TLokRij& r, TBlok* Blok) {
  // From index 3 the route goes back to 2: Blok becomes the target again and the step block comes
  // from element 1 of the list. From index 2 it drops to 1 and the route ends.
  if (!IsOpVasteTreinroute(&r) || r.VasteRouteStapBlok() != Blok || r.VasteRouteIndex == 0) return;
  r.VasteRouteIndex = static_cast<uint16_t>(r.VasteRouteIndex - 1);
  r.VasteRouteStap = GeefHuidigeStap(&r);
  if (r.VasteRouteIndex < 2) {
    BeeindigVasteTreinroute(r, kRouteVerwijderen);
    return;
  }
  r.RouteDoelBlok() = Blok;
  const u_varfil::TFileDvre* vorige =
      r.VasteRouteStappen && r.VasteRouteIndex >= 1 ? &(*r.VasteRouteStappen)[r.VasteRouteIndex - 1u] : nullptr;
  r.VasteRouteStapBlok() = vorige && StopMdi() ? StopMdi()->ZoekBlok(vorige->BlokID) : nullptr;
}

}  // namespace

void WisBlokAfstanden(TLokRij* Rij) {
  // Applies only to a locomotive that runs by distance; with running by time the block distance is
  // left alone.
  if (!Rij || Rij->RijdenMet() != 1) return;
  Rij->BlokAfstand = 0;
  if (Rij->HuidigBlok) BlokDiensten().WisAfstanden(Rij->HuidigBlok);
}

// Chooses between a pause and a full stop. Only an automatic locomotive can be paused; the pause
// flag on another one still gives the full stop. In both cases the running step falls to at most 1
// with wanted step 0, which leaves the last step down to the normal step handling.
void StopLok(TLokRij* Rij, uint8_t Vlaggen) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  if (r.TractieRol == kVolgLoc) {
    // A pulled locomotive is not stopped by itself: its leader is paused instead. The test against
    // Rij prevents endless recursion when a locomotive is entered as its own leader.
    if (r.Leider && r.Leider != Rij) StopLok(r.Leider, static_cast<uint8_t>(Vlaggen | kStopPauze));
    return;
  }
  if (r.Handregelaar && r.Handregelaar->handtype != 1 && r.Handregelaar->handtype != 3) r.HandGewijzigd = true;
  ZetMeetrit(Rij, false);
  r.Meetwaarde1 = 0;
  r.Meetwaarde2 = 0;
  if (u_varrdn::TMdiModel* mdi = StopMdi())
    for (u_varrdn::TBezet* punt : mdi->Bezetmeldpunten)
      if (punt) punt->StopLengteMeting(Rij);

  if ((Vlaggen & kStopPauze) && IsAutomatisch(Rij))
    Pauzeer(r, Vlaggen);
  else
    VolledigeStop(r, Vlaggen);

  if (r.Stap > 1) r.Stap = 1;
  LokDiensten().ZetGewensteStap(r, 0, false);
  r.RijVlag = false;
  LokDiensten().ZetStilstaandVlag(r, true);
}

void HaalLokVanBaan(TLokRij* Rij) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  // The stop comes first because it still needs the current block to lift its reservation and drop
  // the claim on it. The pause flag is left out, so an automatic train is fully stopped as well.
  StopLok(Rij, kStopVolgendBlokVrij | kStopRouteVerwijderen);
  ZetInBlok(Rij, nullptr);
  ZetNaarBlok(Rij, nullptr, false);
  if (r.VasteRoute) BeeindigVasteTreinroute(r, kRouteVerwijderen);
  r.FunctiesGewijzigd = true;
  u_varrdn::TMdiModel* mdi = StopMdi();
  if (u_varia::FormOverAutoHide != 0 && r.Verborgen()) {
    r.Verborgen() = false;
    if (mdi) mdi->ZetRegelVerborgen(Rij, false);
  }
  if (mdi) {
    mdi->VerwijderClaims(r.LokId);
    mdi->ToonInBaanoverzicht(Rij, "");
  }
  VerwijderUitVoorrang(Rij);
}

// Switches the emergency stop on or off for one locomotive. Depending on the settings the
// locomotive is held with its step kept, or its step is really set to 0 while the wanted step
// remains, so that it can pick up speed again.
void VerwerkNoodstop(TLokRij* Rij, bool Aan) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  WisTijdmarkering(Rij);
  const uint8_t systeem = u_varia::DigitaalSysteem;
  if (!Aan) {
    r.RijdtSinds = u_varia::TickNu;
    r.Vastgehouden = false;
    if (u_varia::InitLocOpn || systeem == kDinamo)
      StuurRijOpdracht(Rij, u_varia::InitLocOpnFunc ? kRijOpdrachtStuurstand | kRijOpdrachtAltijd
                                                    : kRijOpdrachtStuurstand);
    return;
  }
  ZetMeetrit(Rij, false);
  WisBlokAfstanden(Rij);
  // Vastgehouden leaves Stap untouched, so the old speed is still known when the stop is lifted.
  if (!u_varia::NulNood && u_varia::InitWisOpn && r.Stap > 0) {
    r.Vastgehouden = true;
    if (systeem == 0 || systeem == 1) StuurRijOpdracht(Rij, kRijOpdrachtStuurstand);
  } else {
    r.Vastgehouden = false;
  }
  if (u_varia::NulNood || systeem == kDinamo || systeem == kEditsPro) {
    const uint8_t oud = r.Stap;
    if ((u_varia::NulNood || systeem == kEditsPro) && r.Stap > 0 && LokDiensten().GeefGewensteStap(r) > 0) {
      r.Stap = 0;
      r.RijVlag = true;
    }
    // A moment of 0 lies in the past, so the step handling is due at once. With step and wanted
    // step both 14, the step becomes 0, the two differ and the run-up is prepared.
    if (LokDiensten().GeefGewensteStap(r) != r.Stap) {
      r.StapMoment2 = u_tick::kNietGewapend;
      r.StapMoment = 0;
    }
    // Compared with the step from before, so no command goes out when nothing changed.
    if (r.Stap != oud) StuurRijOpdracht(Rij, kRijOpdrachtStuurstand);
  }
  r.RijdtSinds = u_tick::kNietGewapend;
}

void WisWachtTimers(TLokRij* Rij) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  r.WachtEinde = u_tick::kNietGewapend;
  r.VoorrangTijd = u_tick::kNietGewapend;
  r.VertrekSignaalMoment = u_tick::kNietGewapend;
  r.VertrekSignaalGegeven = false;
}

void WisHandEnTestRijden(TLokRij* Rij) {
  if (!Rij) return;
  ZetMeetrit(Rij, false);
  Rij->LaatsteHandStap = 255;
}

bool HeeftBlokkade(TLokRij* Rij) {
  if (!Rij) return false;
  TLokRij& r = *Rij;
  TLokDiensten& ld = LokDiensten();
  u_varrdn::TMdiModel* mdi = StopMdi();
  const bool nietRijden = mdi && mdi->IsNietRijden();
  const bool opstel = mdi && mdi->IsNaarOpstelblokken();
  // A step moment that is not set counts as far away; one that is set must lie more than 1 ms
  // ahead. A train that is about to take its next step is thus not seen as blocked.
  const bool staptijdVer = r.StapMoment != u_tick::kNietGewapend ? r.StapMoment > u_varia::TickNu + 1 : true;
  bool blokkade =
      (IsOpVasteTreinroute(Rij) && r.WachtVoorwaardenActief) ||
      (ld.MagKeren(r, r.HuidigBlok) && !nietRijden && !r.VolgendBlok && r.Wachttijd2 > 0 && IsAutomatisch(Rij)) ||
      (ld.GeefHuidigeStap(r) == 0 && staptijdVer && r.VolgendBlok && IsStartKlaar(Rij)) || r.PuntControle ||
      (opstel && !r.VolgendBlok && r.HuidigBlok && r.HuidigBlok->IsVrijOpstelblok()) || r.BlokgroepWacht() ||
      (r.AutomatischeStop && !r.VolgendBlok);
  // A train standing at a waiting step with no points expected is waiting as planned and is not
  // blocked. A pause is excepted, because it can be lifted there too; OpheffenStop makes the same
  // distinction.
  if (blokkade && !r.PuntControle && IsWachtStap(Rij) && r.VerwachtePunten.empty() && ld.StaatStil(r))
    blokkade = false;
  return blokkade;
}

bool OpheffenStop(TLokRij* Rij) {
  if (!Rij) return false;
  TLokRij& r = *Rij;
  TLokDiensten& ld = LokDiensten();
  // Refused at a waiting step, and while the train is still moving out of one, unless it is
  // paused.
  if (!r.PuntControle && (IsWachtStap(Rij) || (!ld.StaatStil(r) && KwamUitWachtStap(Rij)))) return false;
  if (u_varia::NetwerkModus && r.NetwerkLok != -1) StuurNetwerk(28, r, r.NetwerkLok);
  const bool aankoppelStap = IsStap11Met(r, 'A');
  if (!aankoppelStap) ControleerEindeVasteRoute(r);
  // A pause is lifted on its own: waits and conditions stay in force, and a second call is needed
  // to end those.
  if (r.PuntControle) {
    r.PuntControle = false;
    r.SnelheidHerberekenen = true;
    return true;
  }
  const bool staptijdVer = r.StapMoment != u_tick::kNietGewapend ? r.StapMoment > u_varia::TickNu + 1 : true;
  if (r.Wachttijd2 > 0 || r.AutomatischeStop ||
      (ld.StaatStil(r) && staptijdVer && r.VolgendBlok && IsStartKlaar(Rij))) {
    r.Wachttijd2 = 0;
    // A moment of 0 makes the next step due immediately.
    r.StapMoment = 0;
    ZetVertrektijd(Rij);
  }
  if (IsOpVasteTreinroute(Rij) && r.WachtVoorwaardenActief && !aankoppelStap) {
    r.WachtVoorwaardenActief = false;
    r.TreintypeVoorwaarde = 0;
    r.TreintypeAantal = 0;
    // States 1 to 8 are waits in progress and go to 9; states 0 and 9 are left as they are.
    if (r.WachtToestand >= 1 && r.WachtToestand <= 8) {
      r.WachtToestand = 9;
      r.SnelheidHerberekenen = true;
    }
  }
  if (r.HuidigBlok) ZetVertrektijd(Rij);
  return true;
}

std::vector<TBlok*> VrijgevenLaatsteBlok(TLokRij* Rij) {
  std::vector<TBlok*> terug;
  if (!Rij) return terug;
  TLokRij& r = *Rij;
  // Only for a train without a previous block, and read before the release, because giving back
  // the next block clears VolgendBlok.
  TBlok* wacht = r.VorigBlok ? nullptr : r.VolgendBlok;
  r.NetwerkStatus = 0;
  TBlok* blok = LaatsteVooruit(r);
  if (blok) {
    // The route steps back before the block is given up. If this were left out, the route would
    // still aim beyond the released block.
    StapTerug(r, blok);
    const bool maakVrij = u_varia::IsWdqDatabase;
    GeefBlokTerug(r, blok, maakVrij);
    terug.push_back(blok);
    // Blocks asked of another PC go with the block before them; the loop
    // ends at the latest when nothing is reserved ahead any more.
    while (TBlok* volgende = LaatsteVooruit(r)) {
      if (!BlokDiensten().HeeftNetwerkAanvraag(volgende)) break;
      GeefBlokTerug(r, volgende, maakVrij);
      terug.push_back(volgende);
    }
  }
  if (wacht && std::find(terug.begin(), terug.end(), wacht) != terug.end()) ZetNaarBlok(Rij, wacht, false);
  return terug;
}

void VrijgevenTotWissel(TLokRij* Rij, Wissels::TWisselBasis* Wissel) {
  // The turnout must be reserved by this locomotive, lie in a known block and be in its list of
  // waiting objects; otherwise nothing is released.
  if (!Rij || !Wissel || Wissel->ReserveringLok != Rij) return;
  TLokRij& r = *Rij;
  TBlok* wisselBlok = BlokDiensten().GeefWisselBlok(Wissel);
  if (!wisselBlok) return;
  if (std::find(r.WachtObjecten.begin(), r.WachtObjecten.end(), Wissel) == r.WachtObjecten.end()) return;
  TBlok* wacht = r.VorigBlok ? nullptr : r.VolgendBlok;
  bool wachtTerug = false;
  // Works from the far end towards the train up to and including the turnout's block, and ends at
  // the latest when nothing lies ahead. Unlike VrijgevenLaatsteBlok it does not step a fixed route
  // back.
  while (TBlok* blok = LaatsteVooruit(r)) {
    GeefBlokTerug(r, blok, false);
    if (blok == wacht) wachtTerug = true;
    if (blok == wisselBlok) break;
  }
  if (wachtTerug) ZetNaarBlok(Rij, wacht, false);
}

void NaarVolgendBlok(TLokRij* Rij) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  r.StuurstandOpslaan = false;
  r.StuurstandOpslaanTekst.clear();
  // When the block accepts a cab car, the car is detached and its id and description are stored
  // with the block being left. This must happen before HuidigBlok changes below.
  if (r.Stuurstand && r.HuidigBlok && BlokDiensten().AccepteertStuurstand(r.HuidigBlok)) {
    u_varfil::TFileStuu* stuurstand = r.Stuurstand;
    if (StopMdi()) StopMdi()->OntkoppelStuurstand(stuurstand);
    r.HuidigBlok->BewaarStuurstand(stuurstand->id);
    r.HuidigBlok->BewaarStandTekst(stuurstand->omschrijving);
  }
  if (r.GemarkeerdBlok) {
    r.GemarkeerdBlok->Markeer(false);
    r.GemarkeerdBlok = nullptr;
  }
  // The order matters, as each line reads the field that the next one overwrites. A train in block
  // 4 with next block 5 ends with previous 4, current 5 and no next block.
  ZetVorigBlok(Rij, r.HuidigBlok);
  ZetInBlok(Rij, r.VolgendBlok);
  ZetVolgendBlok(Rij, nullptr);
}

void ZetHandmatigeStopDoorActie(TLokRij* Rij, bool Aan, bool Opvolging) {
  if (!IsAutomatisch(Rij)) return;
  TLokRij& r = *Rij;
  // A stop that is to follow later is first noted in NaHerstel, after which NaHerstelPositie may
  // set the manual stop at once. If it does, the note is dropped; if not, it stays pending. Other
  // calls set or lift the manual stop directly and cancel a pending one.
  if (Aan && Opvolging) {
    if (r.HandmatigeStop) return;
    r.NaHerstel = true;
    LokDiensten().NaHerstelPositie(r);
    if (r.HandmatigeStop) {
      r.NaHerstel = false;
      r.FunctiesGewijzigd = true;
    }
    return;
  }
  if (r.HandmatigeStop != Aan) {
    r.HandmatigeStop = Aan;
    r.FunctiesGewijzigd = true;
  }
  if (r.NaHerstel) {
    r.NaHerstel = false;
    r.FunctiesGewijzigd = true;
  }
}

}  // namespace u_lok
