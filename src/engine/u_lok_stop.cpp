/*
 * Brings a train to a stand in its block and settles what follows from that. StopLokInBlok sets
 * the step to 0 and, once no expected point is left, advances a running stop sequence, completes
 * the stop and then sets up reversing, light and functions. IsPuntBereikt judges the expected
 * points and keeps the texts in that list up to date. Route speed limits are owned by the
 * locomotive: they wait in VirtuelePunten, move to VirtueleSnelheidspunten when their block pair
 * comes up, and are destroyed on release. Moments are stored as values of u_varia::TickNu in
 * milliseconds, with u_tick::kNietGewapend for a timer that is not running.
 */
#include "u_lok_stop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "U_basis.h"
#include "u_lok_diensten.h"
#include "u_lok_klok.h"
#include "u_lok_positie.h"
#include "u_varia.h"
#include "u_varfil_overig.h"
#include "u_varnet.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"
#include "u_willekeur.h"
#include "u_lok_hulp.h"

namespace u_lok {

namespace {

constexpr uint32_t kLogGestopt = 524288;
constexpr uint32_t kLogVirtueel = 16777216;
constexpr uint32_t kLogRouteSnelheid = 4096;
// A fixed-route step's wait before reversing that was not read.
constexpr uint16_t kGeenKeerWacht = 9999;
// Driving behaviour of a fixed-route step: stop and load wagons.
constexpr uint8_t kGedragWagenlading = 10;
// Driving behaviour of a fixed-route step: stop and depart at a minute of
// the model clock.
constexpr uint8_t kGedragVertrekMinuut = 3;

// Patroon must hold exactly one conversion for a double. The result is cut off at 63 characters.
std::string Formaat(const char* Patroon, double Waarde) {
  char buf[64];
  std::snprintf(buf, sizeof buf, Patroon, Waarde);
  return buf;
}

// The whole number at the front of a text; Standaard when there is none.
long GetalVan(const std::string& Tekst, long Standaard) {
  // strtol stops at the first character that is no digit, so "12#8" gives 12. An unmoved end
  // pointer means no digits were read, which tells a missing number apart from a real 0.
  char* eind = nullptr;
  const long waarde = std::strtol(Tekst.c_str(), &eind, 10);
  return eind == Tekst.c_str() ? Standaard : waarde;
}

using hulp::IsVirtueel;

using hulp::BlokNummer;

using hulp::Log;

// The fixed-route step the locomotive stands at, when it belongs to Blok.
const u_varfil::TFileDvre* StapBijBlok(TLokRij* Lok, u_varrdn::TBlok* Blok) {
  if (!IsOpVasteTreinroute(Lok) || !Lok->VasteRouteStap || !Blok) return nullptr;
  return Lok->VasteRouteStap->BlokID == Blok->Id ? Lok->VasteRouteStap : nullptr;
}

// Behaviours 2 to 5, 8, 10 and 11 count as a stop with its own times. For the others
// BepaalWachttijd falls back to the stop times of the block.
bool StoptDeTrein(uint8_t Gedrag) {
  return (Gedrag >= 2 && Gedrag <= 5) || Gedrag == 8 || Gedrag == 10 || Gedrag == 11;
}

// Draws the wait between Min and Max seconds: Min + [0, Max - Min) + 1. An
// empty or reversed range draws nothing, so the wait is Min + 1.
int32_t TrekWachttijd(int64_t Min, int64_t Max) {
  // With Min 10 and Max 20 the draw is 0 to 9, so the wait is 11 to 20 seconds. With both at 0 the
  // wait is still 1 second. The 64-bit sums and the clamp keep extreme settings within the range
  // of the result.
  const int64_t breedte = Max - Min;
  const int64_t trek = breedte > 0 ? u_willekeur::Random(static_cast<int>(std::min<int64_t>(breedte, kMaxInt))) : 0;
  return static_cast<int32_t>(std::clamp<int64_t>(Min + trek + 1, 0, kMaxInt));
}

// Runs one phase per call. Phase 0 sets a pause, phase 1 reverses the train if the named point is
// occupied, phases 2 to 4 only count on, and phase 5 reverses it again and ends the sequence. If
// the point is free in phase 1, the phase jumps to 6, which skips both reversals and ends the
// sequence in the same call.
void StopReeksStap(TLokRij& r) {
  TLokDiensten& diensten = LokDiensten();
  switch (r.StopReeksFase) {
    case 0:
      r.VolgendeStapTijd = u_varia::TickNu + 500 + u_varia::VertraagBzt;
      break;
    case 1: {
      const int nummer = static_cast<int>(GetalVan(U_basis::VerwijderBezetPrefix(r.StopReeks), 0));
      if (!(u_varrdn::f_mdi && u_varrdn::f_mdi->IsBezetmeldpuntBezet(nummer))) r.StopReeksFase = 6;
      break;
    }
    default:
      break;
  }
  if (r.StopReeksFase == 1 || r.StopReeksFase == 5) {
    diensten.KeerRichting(r);
    // A coupling step of a fixed route keeps its own wait before reversing
    // (9999: none read).
    const u_varfil::TFileDvre* stap = IsOpVasteTreinroute(&r) ? r.VasteRouteStap : nullptr;
    // Only the first reversal of a sequence with StopReeksKeer 1 takes the wait of the route step,
    // given in seconds: 5 becomes 5000 ms. The other reversals use DynKeerTijd, or 2 ms when that
    // is 0.
    if (r.StopReeksFase == 1 && r.StopReeksKeer == 1 && stap && stap->RunWoord1 != kGeenKeerWacht)
      r.VolgendeStapTijd = u_varia::TickNu + int64_t{stap->RunWoord1} * 1000;
    else
      r.VolgendeStapTijd = u_varia::TickNu + (u_varia::DynKeerTijd != 0 ? u_varia::DynKeerTijd : 2);
    if (r.StopReeksFase == 5 && r.HuidigBlok) r.HuidigBlok->Knipperen = false;
  }
  // Emptying StopReeks here matters to the caller: StopLokInBlok tests it directly afterwards and
  // completes the stop in the same call.
  if (r.StopReeksFase < 5) {
    ++r.StopReeksFase;
  } else {
    r.StopReeks.clear();
    r.StopReeksKeer = 0;
    r.StopReeksFase = 0;
  }
}

// Decides whether a speed limit set by an action outlives the stop. A maximum of 999 or more with
// the active mark off means there is nothing to settle. Away from a fixed route, or with kind 1,
// the limit is cancelled. On a fixed route the other kinds keep it.
void ActieSnelheidBijStop(TLokRij& r) {
  if (r.ActieMaxSnelheid >= 999 && !r.ActieSnelheidActief) return;
  if (IsOpVasteTreinroute(&r) && r.ActieSnelheidSoort != 1) {
    if (r.ActieSnelheidSoort == 2) {
      r.ActieSnelheidSoort = 0;
    } else if (r.ActieSnelheidSoort == 3) {
      // Kind 3 starts its remaining validity at this stop, as a distance when the locomotive runs
      // by distance and as a time otherwise. The source values and the kind are cleared so that a
      // later stop does not load them again.
      if (r.RijdenMet() == 1)
        r.LimietRestAfstand = r.ActieGeldigAfstand * 10.0;
      else
        r.LimietRestTijd = r.ActieGeldigTijd;
      r.ActieGeldigAfstand = 0;
      r.ActieGeldigTijd = 0;
      r.ActieSnelheidSoort = 0;
    }
    return;
  }
  r.ActieMaxSnelheid = 999;
  r.ActieSnelheidActief = 0;
  r.ActieSnelheidSoort = 0;
}

// The wait of an automatic stop without next block.
void BepaalWachttijd(TLokRij* Lok) {
  TLokRij& r = *Lok;
  TLokDiensten& diensten = LokDiensten();
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  u_varrdn::TBlok* blok = r.HuidigBlok;
  // Another locomotive that waits for this block and has nowhere to go
  // leaves first.
  if (TLokRij* ander = blok ? blok->VerwachteLok : nullptr; ander && ander != Lok && !ander->VolgendBlok) {
    ZetVertrektijd(ander);
    diensten.OpheffenStop(*ander);
    if (mdi) mdi->ZetVerhoogdeVoorrang(ander, true);
  }
  // A wait is drawn once per obligatory stop, because VerplichteStop is cleared right after the
  // draw. Without such a stop only the block's priority delay can be armed.
  if (r.VerplichteStop && r.AutomatischeStop) {
    int64_t min = 0, max = 0;
    const u_varfil::TFileDvre* stap = IsOpVasteTreinroute(Lok) ? r.VasteRouteStap : nullptr;
    // Wagon loading starts here; its own states draw the stop times.
    if (stap && stap->Rijgedrag == kGedragWagenlading && r.WachtToestand == 0) {
      // Leaves before the draw, so VerplichteStop stays set and Wachttijd keeps its value. With
      // the state now 1, a later pass no longer takes this branch.
      r.WachtToestand = 1;
      return;
    }
    if (stap && StoptDeTrein(stap->Rijgedrag) && stap->Rijgedrag != 7 && !(mdi && mdi->IsNegeerStopTijden())) {
      min = stap->StopTijdMin;
      // Behaviour 3 uses the minimum for both ends, so nothing is drawn: a StopTijdMin of 30 gives
      // a wait of 31 seconds.
      max = stap->Rijgedrag == 3 ? stap->StopTijdMin : stap->StopTijdMax;
      // Behaviour 3 departs at the next minute of its list on the model
      // clock; a list without a minute of the hour (0..59) sets none.
      if (stap->Rijgedrag == kGedragVertrekMinuut) {
        const int minuut = KlokVolgendeWaarde(stap->VerderAls);
        // The minute is stored as the code of a single character, not as digits. Minute 0
        // therefore gives a text of length 1 holding a zero character, which still differs from
        // the empty text for no departure minute.
        if (minuut >= 0 && minuut <= 59)
          r.VertrekTijd = std::string(1, static_cast<char>(minuut));
        else
          r.VertrekTijd.clear();
      }
    } else if (blok) {
      min = static_cast<int64_t>(diensten.BepaalStopParameter(r, blok, 1));
      max = static_cast<int64_t>(diensten.BepaalStopParameter(r, blok, 2));
    }
    // This also overrides the times of a route step. TrekWachttijd turns the zeros into a wait of
    // 1 second.
    if (blok && blok->IsWachttijdUit()) min = max = 0;
    r.Wachttijd = TrekWachttijd(min, max);
    r.VerplichteStop = false;
    if (blok && r.VorigBlok && diensten.NeemtStoptijdOver(blok) && diensten.NeemtStoptijdOver(r.VorigBlok)) {
      // The time already stood in the other block of the pair counts.
      if (r.StilstandTeller >= r.Wachttijd) {
        // The covered wait is saved first, because Wachttijd is set to 0 before the priority time
        // is moved. With 45 seconds stood and a wait of 30, the wait is fully covered and the
        // priority time moves 30000 ms forward. With 12 seconds stood, 18 seconds of waiting
        // remain.
        const int64_t gedekt = r.Wachttijd;
        r.StilstandTeller -= r.Wachttijd;
        r.Wachttijd = 0;
        ZetVertrektijd(Lok);
        // Only an armed priority time comes earlier, by the covered wait.
        if (r.VoorrangTijd != u_tick::kNietGewapend) r.VoorrangTijd -= gedekt * 1000;
      } else {
        r.Wachttijd -= r.StilstandTeller;
      }
      r.StilstandTeller = 0;
    }
  } else if (!diensten.IsGestopt(r) && blok && blok->GeefVoorrangNa() > 0) {
    r.VoorrangTijd = u_varia::TickNu + blok->GeefVoorrangNa();
  }
}

// The block ahead of a train that drives through block groups: the only
// exit of its current block's entry from the previous block; else, on a
// fixed route, the route's fallback target; else none.
u_varrdn::TBlok* BlokVoorDoorrijder(TLokRij& r) {
  if (r.HuidigBlok && r.VorigBlok)
    if (u_varrdn::TBlokHerkomst* h = r.HuidigBlok->ZoekHerkomst(r.VorigBlok->Id); h && h->Uitgangen.size() == 1)
      if (u_varrdn::TBlok* naar = h->Uitgangen.front()->Naar) return naar;
  return IsOpVasteTreinroute(&r) ? r.RouteDoelBlok() : nullptr;
}

// Runs once the stop sequence is empty. The order counts: the stop events and actions come first,
// then the possible end of automatic running, and only a train that is still automatic gets the
// stand event and a new wait.
void VoltooiStop(TLokRij* Lok) {
  TLokRij& r = *Lok;
  TLokDiensten& diensten = LokDiensten();
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  u_varrdn::TBlok* blok = r.HuidigBlok;

  Log(kLogGestopt, "Loc \"" + r.Omschrijving() + "\" is gestopt");
  diensten.VoerTreinGebeurtenisUit(r, 137, blok, r.VorigBlok);
  diensten.VoerActiesUit(r, "S", 0, false);
  if (blok) blok->Herteken();

  // The end of automatic running: where the way ends, or at the end of a
  // fixed route whose end action stops automatic running.
  bool einde = false;
  // A failed reservation alone does not end the run. It ends only if there is also no destination,
  // or the destination finds no route from this block. Otherwise the train stays automatic and
  // waits for its way to come free.
  if (r.VorigBlok && blok && !diensten.ReserveerBlokken(r, 1, r.VorigBlok, nullptr, 0, false, 0, "", r.GereserveerdeBlokIds, GeefLaatsteGereserveerdBlok(Lok))) {
    u_varrdn::TBlok* doel = GeefBestemming(Lok);
    einde = !doel || !doel->KiesWisselstraat(blok, 0, Lok);
  }
  const bool routeEinde = r.VasteRoute && r.VasteRoute->eindactie == 3 && r.RouteEindeBereikt;
  if (blok && (einde || routeEinde)) {
    if (routeEinde) {
      r.KerenBijStilstand = r.VasteRoute->keernastop;
      if (u_varia::AuthndBlkKnp) ToonRijwindowBijStop(Lok);
    }
    if (u_varia::BlokSysteem) VerwerkBlokRichtingswissel(Lok);
    ZetVorigBlok(Lok, nullptr);
    diensten.ZetAutomatisch(r, false, 1, false);
    ToonRijwindowBijStop(Lok);
    if (u_varia::AuthndBlkKnp) blok->StartKnipperen();
    // The block is reached through the local pointer, because taking the locomotive off the layout
    // removes it from its current block.
    if (blok->GeenVervolgVerwijderLok) {
      u_varrdn::LokDiensten->HaalLokVanBaan(Lok);
      blok->ZetHandBlok(false);
    }
  }

  // Read afresh, because the branch above may just have ended automatic running.
  const bool automatisch = IsAutomatisch(Lok);
  if (automatisch) {
    // Must come before BepaalWachttijd, which clears VerplichteStop; after it an obligatory stop
    // would be reported as 136 instead of 135.
    diensten.VoerTreinGebeurtenisUit(r, r.VerplichteStop ? 135 : 136, blok, r.VorigBlok);
    // A train that drives through block groups marks the block ahead whose
    // standing train the control step then sends on.
    if (diensten.RijdtDoorInBlokgroep(r)) r.BlokkerendBlok = BlokVoorDoorrijder(r);
    // The first block of a dynamic pair lets its partner's train go once the
    // pair's free length is short.
    if (blok && blok->GeefDynRol() == 1) blok->ControleerPartner();
    StopLengteMetingen(Lok);
  }

  // The step's start values replace those of the locomotive for its next departure. The uncoupling
  // order is a text: KadeeTijd 20 and KadeeStap 3 give "k|20|3|s|k". The state is tested before
  // BepaalWachttijd can raise it from 0 to 1 for wagon loading, so the order is also set for such
  // a step.
  if (const u_varfil::TFileDvre* stap = StapBijBlok(Lok, blok)) {
    r.StartWaarden = {stap->EigenMassasimulatie, stap->StartGeijkt, stap->StartDecoder};
    if ((r.WachtToestand == 0 || r.WachtToestand == 9) && stap->KadeeTijd > 0)
      r.OntkoppelOpdracht =
          "k|" + std::to_string(stap->KadeeTijd) + "|" + std::to_string(stap->KadeeStap) + "|s|k";
  }

  if (automatisch && !r.VolgendBlok) BepaalWachttijd(Lok);
  (void)mdi;
}

// Reversing wait, wanted direction, light and the stand-still functions.
void NaDeStop(TLokRij* Lok) {
  // Runs on each StopLokInBlok call without expected points, also while a stop sequence is still
  // busy or another PC has the locomotive and VoltooiStop was skipped.
  TLokRij& r = *Lok;
  TLokDiensten& diensten = LokDiensten();
  u_varrdn::TBlok* blok = r.HuidigBlok;
  const bool automatisch = IsAutomatisch(Lok);

  if (automatisch && blok && diensten.MagKeren(r, blok) && r.GewensteRichting.empty() &&
      !diensten.KanKerenInBlok(r, 2)) {
    // The reversing wait is the longer of the locomotive's and the block's, and it lapses when the
    // ordinary wait already covers it. With 5 and 8 seconds it is 8: dropped beside a wait of 30,
    // kept beside a wait of 6.
    r.Wachttijd2 = std::max<int32_t>(r.WachttijdKeren, blok->GeefKeerVertraging());
    if (r.Wachttijd2 < r.Wachttijd) r.Wachttijd2 = 0;
  } else {
    r.Wachttijd2 = 0;
  }
  const int32_t wacht = std::max(r.Wachttijd, r.Wachttijd2);

  if (r.GewensteRichting.empty() && wacht >= 1 && automatisch && blok && !IsOpVasteTreinroute(Lok) &&
      diensten.KanKerenInBlok(r, 1)) {
    // Asks for the opposite of the present direction, to be taken halfway through the wait: 31
    // seconds gives moment 15. A half above 65000 becomes 1, because the field holds only 16 bits.
    r.GewensteRichting = r.Vooruit ? "a" : "v";
    const int32_t moment = wacht / 2;
    r.KeerMoment = static_cast<uint16_t>(moment > 65000 ? 1 : moment);
  }
  // Keeps the direction in which the train came to a stand, next to the direction it is to take.
  if (!r.GewensteRichting.empty()) r.VertrekRichting = r.Vooruit ? "v" : "a";

  if (r.WachtInBlok && blok && blok == GeefBestemming(Lok) && u_varia::AuthndBlkKnp) {
    blok->StartKnipperen();
    ToonRijwindowBijStop(Lok);
  }

  // Both the block and the locomotive must want the light off. A delay below 1 switches it off at
  // once, otherwise a timer is set.
  if (blok && blok->LichtUit && r.LichtUitBijStilstand) {
    if (u_varia::WanneerLichtUit < 1) {
      diensten.ZetLicht(r, false);
      r.Versturen() = true;
    } else {
      r.LichtUitTijd = u_varia::TickNu + u_varia::WanneerLichtUit;
    }
  }

  // The counter may be reset only now, since BepaalWachttijd has just used the time stood in the
  // previous block. Counting starts again after one second, and only in a block that passes its
  // stop time on.
  r.StilstandTeller = 0;
  r.StilstandTijd = blok && diensten.NeemtStoptijdOver(blok) ? u_varia::TickNu + 1000 : u_tick::kNietGewapend;

  StartStilstandFuncties(Lok);
  for (TLokRij* gekoppeld : r.Tractie) StartStilstandFuncties(gekoppeld);

  if (u_varia::BlokSysteem && automatisch && blok && !blok->BlokModule && !r.BlokModuleKeten().empty())
    diensten.WisBlokModuleKeten(r);

  // A second hand controller that waited for this stop takes over.
  if (u_varfil::TFileHand* tweede = r.Handregelaar2) {
    // The controller is first released from wherever it is bound and then entered here before the
    // binding is tried. If binding fails the field is emptied again. Handregelaar2 is cleared
    // either way, so the takeover is tried once.
    diensten.OntkoppelHandregelaarOveral(tweede);
    r.Handregelaar = tweede;
    if (diensten.KoppelHandregelaar(r, tweede)) {
      r.FunctiesGewijzigd = true;
      r.Versturen() = true;
      r.HandregelaarVerwerken() = true;
    } else {
      r.Handregelaar = nullptr;
    }
    r.Handregelaar2 = nullptr;
  }
}

}  // namespace

void StopLokInBlok(TLokRij* Lok) {
  if (!Lok) return;
  TLokRij& r = *Lok;
  if (r.Stap != 0) r.Stap = 0;
  // While points are still expected the train has not reached its place, so only the step drops to
  // 0 and nothing of the stop is settled yet.
  if (r.VerwachtePunten.empty()) {
    r.RijdtSinds = u_tick::kNietGewapend;
    r.BlokkerendBlok = nullptr;
    r.WeggestuurdeLok = nullptr;
    LokDiensten().StopRemmenLeren(r);
    ActieSnelheidBijStop(r);
    // A paused train (PuntControle) does not advance its sequence. The next line tests StopReeks
    // anew, so the call that ends the sequence also completes the stop.
    if (!r.StopReeks.empty() && !r.PuntControle) StopReeksStap(r);
    if (r.StopReeks.empty() && (!u_varia::NetwerkModus || r.NetwerkLok == -1)) VoltooiStop(Lok);
    NaDeStop(Lok);
  }
  r.FunctiesGewijzigd = true;
}

// More than a test: it may rewrite the expected point, fill the text shown for the next point and
// close the list of points reported from outside. A second call for the same index can therefore
// give another answer.
bool IsPuntBereikt(TLokRij* Lok, size_t Index) {
  if (!Lok || Index >= Lok->VerwachtePunten.size()) return false;
  TLokRij& r = *Lok;
  std::string& tekst = r.VerwachtePunten[Index];
  const bool wdq = u_varia::IsWdqDatabase && !r.WdqPunten.empty();

  if (IsVirtueel(tekst)) {
    // After a prefix of six characters a virtual point holds a distance and a time, split by "#":
    // "120#8" is reached after 120 cm or 8 seconds. RijdenMet decides which of the two counts. A
    // missing number is read as 1.
    const std::string rest = tekst.substr(6);
    const size_t hekje = rest.find('#');
    const double afstand = static_cast<double>(GetalVan(rest.substr(0, hekje), 1));
    const double tijd = hekje == std::string::npos ? 1.0 : static_cast<double>(GetalVan(rest.substr(hekje + 1), 1));
    bool bereikt;
    if (r.RijdenMet() == 1) {
      // Turns the distance run in the block into centimetres on the layout. With BlokAfstand 0.1
      // and a divisor of 100 this is 100 cm, so a point at 120 cm still shows 20 cm to go.
      const double gereden = r.BlokAfstand * 100000.0 / u_varia::SnelSchaalDeler();
      bereikt = afstand <= gereden;
      if (!bereikt) r.VolgendePuntTekst = Formaat("%3.0f cm", afstand - gereden);
    } else {
      bereikt = tijd <= r.BlokTijd;
      if (!bereikt) r.VolgendePuntTekst = Formaat("%3.0f sc", tijd - r.BlokTijd);
    }
    // As long as the time window of WdqPunten is open, a virtual point counts as reached whatever
    // the distance or time says. After it the list is dropped.
    if (wdq) {
      if (u_varia::TickNu < r.WdqPuntenTot)
        bereikt = true;
      else
        r.WdqPunten.clear();
    }
    if (bereikt) {
      r.VolgendePuntTekst.clear();
      const bool bijStart = r.VerwachtePunten.size() == r.PuntenBijBinnenkomst;
      Log(kLogVirtueel, "Virtueel bezetmeldpunt van " +
                            (bijStart ? BlokNummer(r.HuidigBlok) + " naar " + BlokNummer(r.VolgendBlok)
                                      : BlokNummer(r.VorigBlok) + " naar " + BlokNummer(r.HuidigBlok)) +
                            " voor loc " + std::to_string(r.Adres()));
    }
    return bereikt;
  }

  const char soort = tekst.empty() ? '\0' : tekst[0];
  const std::string nummerTekst = U_basis::VerwijderBezetPrefix(tekst);
  const int nummer = static_cast<int>(GetalVan(nummerTekst, -1));
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  u_varrdn::TBezet* punt = mdi && nummer > 0 ? mdi->BezetVanNummer(nummer) : nullptr;
  // The point object gives its own state; without one the number is looked up in the model. With
  // no model or no usable number the point reads as free.
  const bool bezet = punt ? punt->IsBezet() : mdi && nummer > 0 && mdi->IsBezetmeldpuntBezet(nummer);
  bool bereikt = bezet;
  if (wdq) {
    if (u_varia::TickNu >= r.WdqPuntenTot) {
      r.WdqPunten.clear();
    } else if (r.WdqPunten.find(tekst) != std::string::npos) {
      bereikt = true;
    } else {
      r.WdqPunten.clear();
    }
  }
  // tekst refers into VerwachtePunten, so this changes the list itself. "B12" becomes "V12" once
  // point 12 is occupied, and a later call reports it reached when 12 is free again. A "V" point
  // looks only at the real occupancy, not at the list above.
  if (soort == 'B' && bereikt) {
    tekst = "V" + nummerTekst;
    bereikt = false;
  } else if (soort == 'V') {
    bereikt = !bezet;
  }
  if (Index == 0 && !bereikt)
    r.VolgendePuntTekst = (tekst[0] == 'V' ? "V" : "") + (punt ? punt->GetUserNummer() : std::string("??"));
  return bereikt;
}

void ZoekEersteEchtePunt(TLokRij* Lok) {
  if (!Lok) return;
  const auto& punten = Lok->VerwachtePunten;
  const size_t aantal = static_cast<size_t>(
      std::find_if_not(punten.begin(), punten.end(), IsVirtueel) - punten.begin());
  // With two virtual points before a real one the result is 2, capped at 255 for the byte. In the
  // other cases the field keeps its former value.
  if (aantal > 0 && aantal < punten.size()) Lok->EersteEchtePunt = static_cast<uint8_t>(std::min<size_t>(aantal, 255));
}

void ControleerPuntBezet(TLokRij* Lok) {
  if (!Lok) return;
  TLokRij& r = *Lok;
  r.WachtReden = "!!! Noodstop !!!";
  // The general text stays unless a still-time applies, its timer is not running and a point is
  // expected. Then the first expected point is named, by its user number if the model knows it.
  if (u_varia::IsWdqDatabase && GeefStilTijd(Lok) != 0 && r.StilTikTijd == u_tick::kNietGewapend &&
      !r.VerwachtePunten.empty()) {
    const std::string nummer = U_basis::VerwijderBezetPrefix(r.VerwachtePunten.front());
    u_varrdn::TBezet* punt =
        u_varrdn::f_mdi ? u_varrdn::f_mdi->BezetVanNummer(static_cast<int>(GetalVan(nummer, -1))) : nullptr;
    r.WachtReden = "Punt " + (punt ? punt->GetUserNummer() : nummer) + " niet bezet geworden";
  }
}

TSnelheidsPunt* VoegSnelheidsbeperkingToe(TLokRij* Lok, int32_t Limiet, int32_t VrijgavePunt, u_varrdn::TBlok* Naar,
                                          u_varrdn::TBlok* Van, uint8_t Vlag, uint8_t Soort, uint8_t StapCode) {
  if (!Lok || !Naar || !Van) return nullptr;
  auto punt = std::make_unique<TSnelheidsPunt>();
  punt->Van = Van;
  punt->Naar = Naar;
  punt->Soort = Soort;
  punt->Limiet = Limiet;
  punt->StapCode = StapCode;
  punt->VrijgavePunt = VrijgavePunt;
  punt->Vlag = Vlag;
  punt->Lok = Lok;
  // The locomotive's list owns the limit; the caller gets a plain pointer. It stays valid when the
  // limit moves to the active list, because only the owning pointer moves, and ends with
  // VrijgevenVirtueelPunt.
  TSnelheidsPunt* resultaat = punt.get();
  Lok->VirtuelePunten.push_back(std::move(punt));
  return resultaat;
}

// The link with the route rule is cut in both directions before the erase, because the erase
// destroys the limit. The rule's reference is cleared only if it still points to this limit. With
// a locomotive given, Punt must not be used afterwards.
void VrijgevenVirtueelPunt(TLokRij* Lok, TSnelheidsPunt* Punt) {
  if (!Punt) return;
  if (auto* regel = static_cast<u_varrdn::TVrijgevenWisselstraat*>(Punt->Eigenaar);
      regel && regel->RouteBeperking == Punt)
    regel->RouteBeperking = nullptr;
  Punt->Eigenaar = nullptr;
  if (!Lok) return;
  for (auto* lijst : {&Lok->VirtueleSnelheidspunten, &Lok->VirtuelePunten})
    std::erase_if(*lijst, [Punt](const std::unique_ptr<TLokObject>& p) { return p.get() == Punt; });
}

// Only marks the limit and leaves it in its list. Clearing Eigenaar keeps a later
// VrijgevenVirtueelPunt from reaching into a rule that no longer exists.
void BeeindigSnelheidsbeperking(TSnelheidsPunt* Punt) {
  if (!Punt) return;
  Punt->Vrijgegeven = true;
  Punt->Eigenaar = nullptr;
  if (Punt->Lok) Punt->Lok->SnelheidHerberekenen = true;
}

void OpheffenWisselstraatBeperking(TLokRij* Lok) {
  if (!Lok) return;
  TLokRij& r = *Lok;
  // The limits are collected first, because releasing one erases it from the very list that is
  // being walked.
  std::vector<TSnelheidsPunt*> weg;
  for (const auto& object : r.VirtueleSnelheidspunten)
    if (auto* punt = dynamic_cast<TSnelheidsPunt*>(object.get()); punt && r.HuidigBlok && punt->Naar == r.HuidigBlok)
      weg.push_back(punt);
  for (TSnelheidsPunt* punt : weg) VrijgevenVirtueelPunt(Lok, punt);
  r.SnelheidHerberekenen = true;
  if (!weg.empty())
    Log(kLogRouteSnelheid, "Loc " + std::to_string(r.Adres()) +
                               ": opheffen wisselstraatsnelheidsbeperking naar blok " + BlokNummer(r.HuidigBlok));
}

void ActiveerSnelheidspunt(TLokRij* Lok) {
  if (!Lok || Lok->VirtuelePunten.empty()) return;
  TLokRij& r = *Lok;
  auto* punt = dynamic_cast<TSnelheidsPunt*>(r.VirtuelePunten.front().get());
  // Only the head of the list is looked at, so the limits must lie there in travel order. The test
  // needs the block pair from before the train moves on; once the next block has become the
  // current one, it no longer matches.
  if (!punt || !r.HuidigBlok || punt->Van != r.HuidigBlok || punt->Naar != r.VolgendBlok) return;
  r.VirtueleSnelheidspunten.push_back(std::move(r.VirtuelePunten.front()));
  r.VirtuelePunten.erase(r.VirtuelePunten.begin());
  r.SnelheidHerberekenen = true;
}

void VerwerkBlokRichtingswissel(TLokRij* Lok) {
  if (!Lok || !Lok->HuidigBlok) return;
  TLokRij& r = *Lok;
  // The card asks for it while it drives this locomotive the other way round.
  u_varrdn::TBezetmelder* kaart = r.HuidigBlok->BlokModule;
  if (!kaart || !kaart->IsDBA() || kaart->Lok != Lok || !kaart->RichtingOmgekeerd) return;
  if (u_varia::DinVersie >= 30 && r.Protocol == "DD") {
    if (u_varrdn::f_mdi) u_varrdn::f_mdi->DinBlokPolling(static_cast<uint16_t>(kaart->Nummer), true);
  } else {
    r.Vooruit = !r.Vooruit;
  }
  // Cleared in both cases, otherwise each following call would turn the locomotive round again.
  kaart->RichtingOmgekeerd = false;
  r.FunctiesGewijzigd = true;
}

bool HeeftBlokModule(const TLokRij* Lok) { return Lok && u_varia::BlokSysteem && Lok->BlokModule != nullptr; }

void VerwerkNetwerkOverdracht(TLokRij* Lok) {
  if (!Lok || HeeftBlokModule(Lok)) return;
  TLokRij& r = *Lok;
  TLokDiensten& diensten = LokDiensten();
  // The message carries the number of the other PC, so it must go out before NetwerkLok is reset
  // to -1.
  u_varnet::StuurNaarServer(26, u_varnet::CodeerWoord(r.Adres()) + std::to_string(r.NetwerkLok));
  r.NetwerkStatus = 0;
  r.NetwerkLok = -1;
  diensten.StopLok(r, 4);
  // The block is remembered before the locomotive leaves it, because it still has to be freed
  // below.
  u_varrdn::TBlok* blok = r.HuidigBlok;
  ZetInBlok(Lok, nullptr);
  diensten.WisBlokgegevens(r);
  if (blok) {
    blok->MaakVrij();
    blok->ZetHandBlok(false);
  }
  if (!u_varia::BlokSysteem) u_varrdn::LokDiensten->VrijgevenObjecten(Lok);
}

bool IsVerwerkMoment(TLokRij* Lok) {
  if (!u_varia::ZwareVerwerking) return false;
  if (!Lok || !u_varia::CyclusTune || !IsAutomatisch(Lok) || !Lok->HuidigBlok || !Lok->HuidigBlok->CyclusCorrectie)
    return true;
  // An unset moment lets the first call through. Processed at 5000, the locomotive is skipped
  // until 5100.
  if (Lok->VolgendVerwerkMoment != u_tick::kNietGewapend && u_varia::TickNu < Lok->VolgendVerwerkMoment) return false;
  Lok->VolgendVerwerkMoment = u_varia::TickNu + 100;
  return true;
}

void StopLengteMetingen(TLokRij* Lok) {
  if (!Lok || !u_varrdn::f_mdi) return;
  for (u_varrdn::TBezet* punt : u_varrdn::f_mdi->Bezetmeldpunten)
    if (punt) punt->StopLengteMeting(Lok);
}

void StartStilstandFuncties(TLokRij* Lok) {
  if (!Lok) return;
  // Tijd is in seconds: 15 sets the limit 15000 ms ahead. It is widened before multiplying so that
  // a long time does not overflow. Functions with time 0 are left alone.
  for (auto& [sleutel, functie] : Lok->Functies)
    if (functie && (functie->Soort == 4 || functie->Soort == 5) && functie->Tijd > 0)
      functie->TijdGrens = u_varia::TickNu + static_cast<int64_t>(functie->Tijd) * 1000;
}

void ToonRijwindowBijStop(TLokRij* Lok) {
  if (Lok && u_varrdn::f_mdi) u_varrdn::f_mdi->ToonRijwindow(Lok, 3);
}

}  // namespace u_lok
