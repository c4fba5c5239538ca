// Choosing and setting the routes of a block exit, and the route release
// rules that hold a set route's elements until the train has passed.
#include "u_varrdn_wisselstraat.h"

#include <algorithm>
#include <climits>

#include "Draaischijf.h"
#include "Sein.h"
#include "U_basis.h"
#include "Wissels.h"
#include "ansi.h"
#include "u_bnvar.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"
#include "u_varrdn_hulp.h"

namespace u_varrdn {

namespace {

using hulp::Tekst;

bool IsDinamoCentrale() { return u_varia::DigitaalSysteem == 7; }
bool IsHccm() { return u_varia::DigitaalSysteem == 3; }
// The program runs without a command station.
bool ZonderCentrale() { return u_varia::CommPort == 0 || u_varia::NoCommPrt; }

// Systems whose turnout and switch commands are waited for at once.
bool WachtMeteen() {
  // True makes ZetWisselstraat register the wait while it handles the element. False puts the
  // element in Onthouden, which is worked off after the signals have been set.
  const uint8_t s = u_varia::DigitaalSysteem;
  if (s == 7) return u_varia::DinVersie >= 30;
  if (s == 12 || s == 13) return true;
  return s == 6 && f_mdi && f_mdi->IsIbWachtOpWissel();
}

// One route setting in progress.
struct TZetting {
  TBlokUitgang* Uitgang = nullptr;
  TLokRij* Lok = nullptr;
  TBlok* Blok = nullptr;
  TBlok* Naar = nullptr;
  TWisselStraat* Straat = nullptr;
  TVrijgevenWisselstraat* Regel = nullptr;   // the rule this setting used
  int Kleinste = 255;                        // smallest release number linked
  bool OpAfstand = false;                    // an element is released by distance
  std::vector<Wissels::TWisselBasis*> Onthouden;   // waited for at the end
  std::vector<Wissels::TWisselBasis*> Gewacht;     // every element waited for
};

// Registers that the locomotive waits for the element.
void WachtOpElement(TZetting& Z, Wissels::TWisselBasis* Element) {
  // Gewacht holds an element once, even when the route passes it again; the reservations at the
  // end of ZetWisselstraat go through this list.
  if (std::find(Z.Gewacht.begin(), Z.Gewacht.end(), Element) == Z.Gewacht.end()) Z.Gewacht.push_back(Element);
  if (Z.Lok) LokDiensten->VoegWachtObjectToe(Z.Lok, Element, Z.Naar);
  auto* wissel = dynamic_cast<Wissels::TWissel*>(Element);
  if (wissel && f_mdi && f_mdi->IsKruisingWissel(wissel)) f_mdi->StuurNaarKruising(200, wissel->NetwerkId);
}

// Links an element of the route to the next block, directly or through the
// release rule of the route. True when something was linked.
bool KoppelRouteItem(TZetting& Z, const TGekoppeldItem& Item, int Vrijgave, int16_t Lengte) {
  // Without a next block nothing can be linked, since it is the next block that keeps the links.
  if (!Z.Naar) return false;
  // A lone "*" counts as no rule text on an HCCM system, so the element is linked directly there.
  std::string tekst = Z.Straat->VrijgaveTekst;
  if (IsHccm() && tekst == "*") tekst.clear();
  // The release text is used only for a locomotive with turnout detection or for a route marked
  // Altijd; otherwise the element's own release number applies.
  const bool regels = (Z.Lok && LokDiensten->HeeftWisDetectie(Z.Lok)) || Z.Straat->Altijd;
  bool gekoppeld = false;
  double afstand = 0;
  bool metAfstand = false;
  // The release distance of a linked element: the train plus the element
  // plus the extra length, in km of the prototype.
  if (Z.Lok && u_varia::WisExtraCm != 0 && LokDiensten->GeefSnelheidsModus(Z.Lok) == 1 && Lengte != 0) {
    // With a train of 120, an element of 20, 10 extra and a divisor of 87 this is 150 * 87 *
    // 0.00001 = 0.1305.
    afstand = (LokDiensten->GeefTreinlengte(Z.Lok) + Lengte + u_varia::WisExtraCm) *
              static_cast<double>(u_varia::SnelSchaalDeler()) * 0.00001;
    metAfstand = true;
  }
  // Release number 255 means no direct link. Kleinste keeps the lowest number linked, which the
  // block cards and the speed restriction use later.
  if (Vrijgave < 255 && (tekst.empty() || !regels)) {
    Z.Naar->VoegGekoppeldToe(Vrijgave, Item, afstand);
    Z.Kleinste = std::min(Z.Kleinste, Vrijgave);
    gekoppeld = true;
  }
  if (!tekst.empty() && regels) {
    // Z.Regel is passed in and kept, so all elements of one setting end up in the same rule. The
    // rule holds the element, and the next block holds the rule under number 254.
    Z.Regel = ZoekVrijgaveRegel(Z.Blok, Z.Naar, tekst, Item, Z.Lok, Z.Regel);
    if (!Z.Regel) return gekoppeld;
    Z.Naar->VoegGekoppeldToe(254, Z.Regel);
    // 254 replaces only the starting value 255; after a direct link under 3 the smallest number
    // stays 3.
    if (Z.Kleinste == 255) Z.Kleinste = 254;
    gekoppeld = true;
  }
  if (gekoppeld && metAfstand) Z.OpAfstand = true;
  return gekoppeld;
}

// Ties the block cards of the chosen route to this setting. It must run after all route elements,
// because it needs both the smallest release number and the rule they led to.
void ZetBlokkaartLinks(TZetting& Z, int Nummer) {
  TBlokUitgang* u = Z.Uitgang;
  if (u->Gekozen < 0 || static_cast<size_t>(u->Gekozen) >= u->Wisselstraten.size() || !Z.Lok) return;
  // The links name their route by its number, which need not equal the index in Wisselstraten.
  const uint8_t route = u->Wisselstraten[static_cast<size_t>(u->Gekozen)]->Nummer;
  // 255, nothing linked, becomes 254, so the block cards still get a usable release number.
  if (IsHccm() || Nummer > 254) Nummer = 254;
  for (const TBlokkaartLink& link : u->Blokkaarten) {
    if (link.Route != route || !link.Gekoppeld) continue;
    // On a Dinamo system the card goes into the rule when there is one and is then let go with it;
    // otherwise the next block holds it.
    if (IsDinamoCentrale() && Z.Regel)
      Z.Regel->VoegItemToe(link.Gekoppeld);
    else if (Z.Naar)
      Z.Naar->VoegGekoppeldToe(Nummer, link.Gekoppeld);
    if (IsDinamoCentrale()) {
      if (Z.Naar) Z.Naar->VoegModuleToe(link.Gekoppeld, link.TweedeDeel);
    } else {
      // The direction starts from that of the departure block's module and is turned for a second
      // part. The module gets the locomotive at once, and AutoLos is set along with it.
      bool richting = Z.Blok && Z.Blok->BlokModule ? Z.Blok->BlokModule->RichtingOmgekeerd : false;
      if (link.TweedeDeel) richting = !richting;
      link.Gekoppeld->ZetLok(Z.Lok, richting, false, true);
      link.Gekoppeld->AutoLos = true;
      link.Gekoppeld->GetrokkenLok = false;
      // Without a command station no release report arrives, so the next block gets a release text
      // to simulate: module 12 gives "121".
      if (IsHccm() && ZonderCentrale() && Z.Naar) Z.Naar->VoegVrijgaveToe(Tekst(link.Gekoppeld->Nummer) + "1");
    }
  }
}

// The turntable of a route element, from the element's position p.
void ZetDraaischijf(TZetting& Z, Wissels::TDraaischijf* Schijf, int P, bool Vlag) {
  // For position 112 t starts at 62. Without a usable locomotive it stays there and only track 12
  // is selected. With one, 50 or 100 is added: 112 and 162 both mean track 12, but with a
  // different end.
  int t = (P % 50) + 50;
  int d = 1;
  // Turning with a locomotive needs a previous block and a position from 101 to 200.
  const bool metLok = Z.Lok && LokDiensten->GeefVorigBlok(Z.Lok) && P >= 101 && P <= 200;
  if (metLok) {
    const uint8_t opties = LokDiensten->GeefDraaischijfOpties(Z.Lok);
    d = LokDiensten->IsVooruit(Z.Lok) ? 1 : 0;
    // Option 1 turns the driving direction round. Option 2 takes the position as it stands instead
    // of deriving the end from the direction, and option 4 then swaps the ends: 112 becomes 162
    // and 162 becomes 112.
    if (opties & 1) d = 1 - d;
    if (opties & 2) {
      t = P;
      if (opties & 4) t = P <= 150 ? P + 50 : P - 50;
    } else {
      t += (d != (Vlag ? 1 : 0)) ? 50 : 100;
    }
  }
  // The range of t chooses the action: up to 100 select a track, up to 150 turn to end 1, up to
  // 200 turn to end 0. After a turn d holds the direction that belongs to that end.
  if (t >= 51 && t <= 100) {
    if (f_mdi) f_mdi->KiesDraaischijfSpoor(Schijf, t - 50);
  } else if (t >= 101 && t <= 150) {
    if (f_mdi) f_mdi->DraaiNaarSpoor(Schijf, t - 100, d, 1);
    d = 1;
  } else if (t >= 151 && t <= 200) {
    if (f_mdi) f_mdi->DraaiNaarSpoor(Schijf, t - 150, d, 0);
    d = 0;
  }
  // When the direction after turning differs from the one the locomotive drives in, it is reversed
  // here.
  if (metLok && (LokDiensten->IsVooruit(Z.Lok) ? 1 : 0) != d) {
    LokDiensten->KeerRichting(Z.Lok);
    LokDiensten->ZetDraaiTekst(Z.Lok, "draai");
  }
  // A turntable that must be waited for goes to the end of the setting on every system, whatever
  // WachtMeteen answers.
  if (Schijf->GeefDecoder(1) && f_mdi && f_mdi->MoetDraaischijfWachten(Schijf)) Z.Onthouden.push_back(Schijf);
}

}  // namespace

// ---- Choosing a route

int32_t ZoekBruikbareWisselstraat(TBlokUitgang* Uitgang, std::string& ZetTekst, std::string& WeigerTekst,
                                  TBlokkaartVerzameling* Verzamel, TLokRij* Lok, int32_t VanId) {
  // The result is -1 when the exit has no routes, the index of the first usable route, or
  // INT32_MAX when none can be used. WeigerTekst keeps the last reason that had a text, even if a
  // later route is accepted, so callers must go by the result.
  WeigerTekst.clear();
  if (!Uitgang || Uitgang->Wisselstraten.empty()) return -1;
  const auto aantal = static_cast<int32_t>(Uitgang->Wisselstraten.size());
  int32_t eerste = 0, laatste = aantal - 1;
  TBlok* naar = Uitgang->Naar;
  // A route stored for this locomotive by mode 2 of ZetWisselstraat is the only one examined; when
  // it is refused, the others are not tried.
  if (naar && Lok && naar->VoorkeurLok == Lok && naar->VoorkeurRoute >= 0 && naar->VoorkeurRoute < aantal)
    eerste = laatste = naar->VoorkeurRoute;
  const std::string uitgesloten = Lok ? LokDiensten->GeefUitgeslotenWissels(Lok) : std::string();
  const int32_t lokId = Lok ? LokDiensten->GeefLokId(Lok) : -1;
  for (int32_t i = eerste; i <= laatste; ++i) {
    TWisselStraat* straat = Uitgang->Wisselstraten[static_cast<size_t>(i)].get();
    std::string eigen;
    bool geweigerd = false;
    for (const auto& item : straat->Items) {
      auto* basis = dynamic_cast<Wissels::TWisselBasis*>(item->Element);
      if (!basis) continue;   // arrows and track lines are not examined
      const uint16_t nummer = [&]() -> uint16_t {
        if (auto* w = dynamic_cast<Wissels::TWissel*>(basis)) return w->WisselNummer;
        if (auto* s = dynamic_cast<Wissels::TSchakelaar*>(basis)) return s->SchakelNr;
        if (auto* o = dynamic_cast<Wissels::TOntkoppel*>(basis)) return o->OntkoppelNummer;
        if (auto* d = dynamic_cast<Wissels::TDraaischijf*>(basis)) return d->GetWisselNummer();
        return static_cast<uint16_t>(basis->Id);
      }();
      // The "W" and "<" fence the number off, so a search for turnout 1 or 2 does not hit "W12<".
      const std::string sleutel = "W" + Tekst(nummer) + "<";
      // Tested before the kind of element, so an exclusion also works for switches and uncouplers,
      // which otherwise never refuse a route.
      if (uitgesloten.find(sleutel) != std::string::npos) {
        WeigerTekst = " (uitgesloten)";
        geweigerd = true;
        break;
      }
      const auto soort = basis->GeefSoort();
      if (soort == Wissels::TElementSoort::Schakelaar || soort == Wissels::TElementSoort::Ontkoppel) continue;
      auto* schijf = dynamic_cast<Wissels::TDraaischijf*>(basis);
      // A turntable is usable when it is not busy, a turnout when it is available in the wanted
      // position for this start block and locomotive. Other kinds are not usable.
      const bool bruikbaar = schijf ? !schijf->IsBezig()
                                    : (soort == Wissels::TElementSoort::Wissel &&
                                       basis->IsBeschikbaarVoor(item->Stand, VanId, lokId));
      // ZetTekst holds the elements taken by routes accepted earlier through the same text, eigen
      // those of this route. An element found in either one refuses the route.
      if (bruikbaar && ZetTekst.find(sleutel) == std::string::npos && eigen.find(sleutel) == std::string::npos) {
        eigen += sleutel;
        continue;
      }
      // With a WDQ database an unavailable turnout still passes when no block counts cards for it.
      // The loop does not stop at a hit, so every block is asked with Verzamel. The turnout then
      // adds no key to eigen.
      if (!bruikbaar && u_varia::IsWdqDatabase && soort == Wissels::TElementSoort::Wissel) {
        const int stand = item->Stand + (Lok && LokDiensten->ControleerFunctieVoorwaarde(Lok) ? 100 : 0);
        bool bezet = false;
        if (f_mdi)
          for (TBlok* b : f_mdi->Blokken)
            if (b && b->TelBlokkaarten(stand, basis, Verzamel)) bezet = true;
        if (!bezet) continue;
      }
      geweigerd = true;
      break;
    }
    if (!geweigerd && IsDinamoCentrale() && Lok) {
      // GeefBlokkaartTekst reads the chosen route from the exit, so the choice is changed for the
      // call and put back directly after it. This search itself must not choose.
      const int8_t oud = Uitgang->Gekozen;
      Uitgang->Gekozen = static_cast<int8_t>(i);
      const std::string bk = GeefBlokkaartTekst(Uitgang, Lok);
      Uitgang->Gekozen = oud;
      if (!bk.empty()) {
        WeigerTekst = bk;
        geweigerd = true;
      }
    }
    if (!geweigerd) {
      // The keys are added only for the accepted route; a refused route leaves ZetTekst as it was.
      ZetTekst += eigen;
      return i;
    }
  }
  return INT32_MAX;
}

// Reports the first block card of the chosen route that is already in the chain of an active
// locomotive, as in " (bk12)". An empty text means there is no objection. Every run record is
// asked, that of the requesting locomotive included.
std::string GeefBlokkaartTekst(TBlokUitgang* Uitgang, TLokRij*) {
  if (!Uitgang || Uitgang->Gekozen < 0 || static_cast<size_t>(Uitgang->Gekozen) >= Uitgang->Wisselstraten.size())
    return {};
  const uint8_t route = Uitgang->Wisselstraten[static_cast<size_t>(Uitgang->Gekozen)]->Nummer;
  for (const TBlokkaartLink& link : Uitgang->Blokkaarten) {
    if (link.Route != route || !link.Gekoppeld || !f_mdi) continue;
    for (TLokRij* rij : f_mdi->LokRijen)
      if (rij && LokDiensten->IsActief(rij) && LokDiensten->IsModuleInKeten(rij, link.Gekoppeld))
        return " (bk" + Tekst(link.Gekoppeld->Nummer) + ")";
  }
  return {};
}

// ---- Setting a route

uint8_t ZetWisselstraat(TBlokUitgang* Uitgang, TLokRij* Lok, TBlok* Blok, bool Vlag, int Modus) {
  // Mode 0 really sets the route. Mode 1 claims the turnouts for the network and puts the setting
  // in the next block's waiting list, mode 3 withdraws that network claim, and mode 2 claims the
  // turnouts for the locomotive and stores the choice as a preference. Elements are switched and
  // linked only in mode 0.
  if (!Uitgang) return 255;
  TBlok* naar = Uitgang->Naar;
  // The network modes make sense only towards a network block; for another next block they are
  // handled as mode 0.
  if ((Modus == 1 || Modus == 3) && !(naar && (naar->Netwerk || naar->NetwerkWijziging))) Modus = 0;
  if (Modus < 0 || Modus > 3) return 255;
  auto geldig = [&](int i) { return i >= 0 && static_cast<size_t>(i) < Uitgang->Wisselstraten.size(); };
  if (!geldig(Uitgang->Gekozen)) return 255;
  if (naar) {
    // Mode 2 stores the locomotive and the route, and the next call in another mode takes that
    // route and erases the preference. So the route set is the one whose turnouts were claimed,
    // even if Gekozen changed in between.
    if (Modus != 2) {
      if (naar->VoorkeurLok && geldig(naar->VoorkeurRoute)) Uitgang->Gekozen = naar->VoorkeurRoute;
      naar->VoorkeurLok = nullptr;
      naar->VoorkeurRoute = -1;
    } else {
      naar->VoorkeurLok = Lok;
      naar->VoorkeurRoute = Uitgang->Gekozen;
    }
  }
  Uitgang->Wacht = nullptr;
  // A reservation still recorded at this exit is released first, and clearing both fields keeps
  // that from happening twice.
  if (u_varia::IsWdqDatabase && Uitgang->NetLok) {
    LokDiensten->VrijgevenGereserveerdTot(Uitgang->NetLok, Uitgang->NetBlok, true);
    Uitgang->NetLok = nullptr;
    Uitgang->NetBlok = nullptr;
  }
  TZetting z;
  z.Uitgang = Uitgang;
  z.Lok = Lok;
  z.Blok = Blok;
  z.Naar = naar;
  // Must come after the preference has been handled, since that can change Gekozen.
  z.Straat = Uitgang->Wisselstraten[static_cast<size_t>(Uitgang->Gekozen)].get();
  TWisselStraat& straat = *z.Straat;
  const bool functie = Lok && LokDiensten->ControleerFunctieVoorwaarde(Lok);
  // A fulfilled function condition selects the range 100 higher: 3 becomes 103.
  const int wdqStand = straat.WdqStand + (functie ? 100 : 0);

  if (Modus == 1 && naar) naar->VoegWachtendeWisselstraatToe(Uitgang, Lok, Vlag, Blok);

  for (const auto& itemPtr : straat.Items) {
    TWisselStraatItem& item = *itemPtr;
    // A track line is lit only when it was linked, because the link is what switches it off again
    // when the route is released.
    if (item.Lijn) {
      if (Modus == 0 && KoppelRouteItem(z, item.Lijn, item.Vrijgave, item.Lengte)) item.Lijn->ZetToestand(1);
      continue;
    }
    Wissels::TWisselPre* element = item.Element;
    if (!element) continue;
    if (auto* pijl = dynamic_cast<Wissels::TPijl*>(element)) {
      // Arrows are set only for a real setting towards a known block. An arrow that is held is
      // shown occupied but not linked, so this route's release leaves it alone.
      if (Modus != 0 || !naar) continue;
      if (item.Stand != 0) pijl->SetSpiegelen(true);
      pijl->SetBezet(true);
      if (!(f_mdi && f_mdi->HoudtPijlVast(pijl))) KoppelRouteItem(z, pijl, item.Vrijgave, item.Lengte);
      continue;
    }
    auto* basis = dynamic_cast<Wissels::TWisselBasis*>(element);
    if (!basis) continue;
    if (auto* ontk = dynamic_cast<Wissels::TOntkoppel*>(basis)) {
      if (Modus == 0) ontk->StuurOntkoppel(false);
      continue;
    }
    if (auto* sch = dynamic_cast<Wissels::TSchakelaar*>(basis)) {
      if (Modus != 0) continue;
      const bool aan = item.Stand != 0;
      const bool eenRichting = f_mdi && f_mdi->IsEenrichtingSchakelaar(sch);
      // Whether a command is due must be decided before SetAan, since it compares the old state
      // with the wanted one. A one-way switch gives a command only when it is turned on.
      if ((sch->Aan != aan || sch->GeefPuls() != 0) && sch->GeefDecoder(1) && (!eenRichting || aan)) {
        if (WachtMeteen())
          WachtOpElement(z, sch);
        else
          z.Onthouden.push_back(sch);
      }
      sch->SetAan(aan);
      // A one-way switch is put on and directly off again. The link below reads Aan after both
      // calls.
      if (eenRichting) sch->SetAan(false);
      if (naar && sch->Aan && sch->UitNaStraat) KoppelRouteItem(z, sch, item.Vrijgave, item.Lengte);
      continue;
    }
    if (auto* schijf = dynamic_cast<Wissels::TDraaischijf*>(basis)) {
      // The turntable is turned before it is linked, and it is reported occupied only when the
      // link succeeded.
      if (Modus == 0) ZetDraaischijf(z, schijf, item.Stand, Vlag);
      if (naar && Modus == 0 && KoppelRouteItem(z, basis, item.Vrijgave, item.Lengte)) schijf->ZetBezetMetMelding(true);
      continue;
    }
    auto* wissel = dynamic_cast<Wissels::TWissel*>(basis);
    if (!wissel) continue;
    const int32_t lokId = Lok ? LokDiensten->GeefLokId(Lok) : -1;
    // In the network modes the turnout is only claimed or let go; its position and occupation stay
    // untouched.
    if (Modus == 1 || Modus == 3) {
      wissel->ZetNetwerkClaim(Modus == 1);
      continue;
    }
    if (Modus == 2) {
      wissel->VoegClaimToe(lokId);
      continue;
    }
    // A turnout held by hand keeps its position, but is waited for and linked like the others.
    if (!(f_mdi && f_mdi->IsWisselHandVast(wissel))) wissel->ZetStand(item.Stand);
    const bool kruising = f_mdi && f_mdi->IsKruisingWissel(wissel);
    // Without a decoder, or when defective, a turnout gives no command to wait for. A crossing is
    // then still waited for while its companion is connected.
    if (wissel->GeefDecoder(1) && !wissel->Defect) {
      if (WachtMeteen())
        WachtOpElement(z, wissel);
      else
        z.Onthouden.push_back(wissel);
    } else if (kruising && f_mdi->IsKruisingVerbonden()) {
      WachtOpElement(z, wissel);
    }
    // Only a linked turnout becomes occupied, since the link is what frees it again. ClaimBezetter
    // records for whom, with -1 for no locomotive.
    if (naar && KoppelRouteItem(z, wissel, item.Vrijgave, item.Lengte)) {
      wissel->Setbezet(true);
      wissel->ClaimBezetter = lokId;
    }
    // The claim from mode 2 goes last, so a linked turnout passes from claimed to occupied without
    // being free in between.
    wissel->VerwijderClaim(lokId);
    if (wissel->WisselType == Wissels::wtKruising) wissel->ZetBezetSpoor(item.Stand2);
  }

  // The claiming modes end here; the signals, waits and speed below belong to a real setting.
  if (Modus != 0) return 255;

  ZetBlokkaartLinks(z, z.Kleinste);

  for (size_t k = 0; k < straat.Seinen.size(); ++k) {
    TWisselStraatRangeer& r = *straat.Seinen[k];
    if (!r.Sein) continue;
    ZetRouteSein(r.Sein, r.SeinStand, r.Vlag, k + 1 == straat.Seinen.size(), naar, Blok);
    // A signal with a detector of its own is tied to that detector, and without a command station
    // the next block gets the detector's number to simulate. Otherwise the signal is linked to the
    // next block under its release number.
    if (r.Melder) {
      r.Melder->VoegActieToe(TBezetDoel(r.Sein));
      if (ZonderCentrale() && naar) naar->VoegVrijgaveToe(r.Melder->GetUserNummer());
    } else if (naar) {
      naar->VoegGekoppeldToe(r.Vrijgave, r.Sein);
    }
    if (Lok) LokDiensten->VoegSeinToe(Lok, r.Sein);
  }

  // Becomes null when this setting used no rule.
  if (IsDinamoCentrale()) Uitgang->Wacht = z.Regel;
  // Written on every setting with a locomotive and a next block, so a value left by an earlier
  // train does not stay.
  if (Lok && naar) naar->VrijgaveOpAfstand = LokDiensten->GeefSnelheidsModus(Lok) == 1 && z.OpAfstand;
  // Must run before the loop below, which reserves only what has reached Gewacht.
  for (Wissels::TWisselBasis* e : z.Onthouden) WachtOpElement(z, e);
  // Each element waited for carries the locomotive and the next block until
  // it is set: the switching queue clears that when the element's command is
  // out (or the command station's report does), a turntable when it has come
  // to rest, the crossing's companion when it grants the crossing. An element
  // that needed no command (it already stood right) is set now.
  if (Lok)
    for (Wissels::TWisselBasis* e : z.Gewacht) {
      auto* wissel = dynamic_cast<Wissels::TWissel*>(e);
      const bool kruising = wissel && f_mdi && f_mdi->IsKruisingWissel(wissel) && f_mdi->IsKruisingVerbonden();
      if (!(kruising || dynamic_cast<Wissels::TDraaischijf*>(e) || e->HeeftOpdrachtInRij())) continue;
      e->ReserveringLok = Lok;
      e->ReserveringStraat = naar;
    }
  // The block stores one byte, so the value is limited to 0 to 255 instead of wrapping round.
  if (u_varia::IsWdqDatabase && naar) naar->WdqStand = static_cast<uint8_t>(std::clamp(wdqStand, 0, 255));

  if (straat.Snelheid != 0 && straat.SnelheidPunt < 255 && Lok) {
    // Point 254 ties the restriction to the release rule. Without a rule it moves to the smallest
    // release number linked, or to 0 when nothing was linked: with elements under 3 and 5 it
    // becomes 3.
    int punt = straat.SnelheidPunt;
    if (punt == 254 && !z.Regel) punt = z.Kleinste == 255 ? 0 : z.Kleinste;
    void* beperking = LokDiensten->VoegRouteBeperkingToe(Lok, straat.Snelheid, punt, naar, Blok, straat.SnelheidVlag,
                                                         straat.SnelheidGeldig, straat.SnelheidSoort,
                                                         punt == 254 ? z.Regel : nullptr);
    // The rule keeps the restriction so that its destructor can end it together with the route.
    if (z.Regel && punt == 254) z.Regel->RouteBeperking = beperking;
  }

  if (Blok) {
    // The departure block remembers the properties of the route last set from it. Without a speed
    // the flag becomes true, and a negative speed is stored as 0.
    Blok->RouteSein = straat.Sein;
    Blok->RouteSnelheid = static_cast<int16_t>(straat.Snelheid >= 1 ? straat.Snelheid : 0);
    Blok->RouteSnelheidVlag = straat.Snelheid != 0 ? straat.SnelheidVlag : true;
    Blok->RouteVlag1 = straat.Vlag1;
    Blok->RouteVlag2 = straat.Vlag2;
  }
  // Only a Dinamo system gets the smallest release number back; 255 stands for none.
  return IsDinamoCentrale() ? static_cast<uint8_t>(z.Kleinste) : 255;
}

void ZetRouteSein(Wissels::TSein* Sein, int Stand, bool Markering, bool Laatste, TBlok* Naar, TBlok* Blok) {
  if (!Sein) return;
  // A signal with at most two aspects, and none of kind 5, is only set to free. It gets no blocks
  // and does not become the departure signal.
  if (Sein->AantalStanden <= 2 && !Sein->HeeftStandSoort5()) {
    Sein->ZetVrijVoorStraat(true);
    return;
  }
  Sein->ZetBlok(Blok);
  if (f_mdi) f_mdi->ZetSeinVolgendBlok(Sein, Naar);
  // A later signal of the same route replaces an earlier one here, so the last suitable signal
  // remains as departure signal.
  if (Blok && !Sein->IsActiefSoort0() && !(f_mdi && f_mdi->IsSeinEigenVlag(Sein))) Blok->VertrekSein = Sein;
  Sein->ZetLaatsteVanStraat(Laatste);
  // -1 leaves the aspect alone, but only after the signal has been given its blocks and its place
  // in the route.
  if (Stand == -1) return;
  if (Sein->IsActiefSoort0()) {
    if (f_mdi) f_mdi->ZetSeinStandSoort0(Sein, Stand);
  } else {
    Sein->ZetStraatStand(Stand);
    Sein->StraatBeperkt = Markering;
  }
}

// ---- Release rules

TVrijgevenWisselstraat* ZoekVrijgaveRegel(TBlok* Blok, TBlok* Naar, const std::string& Tekst,
                                          const TGekoppeldItem& Element, TLokRij* Lok,
                                          TVrijgevenWisselstraat* Huidig) {
  // One rule serves each pair of departure and next block. An existing rule keeps its own
  // conditions and locomotive, and Tekst and Lok are used only when a new one is made.
  TVrijgevenWisselstraat* regel = Huidig;
  if (!regel && f_mdi)
    for (TVrijgevenWisselstraat* v : f_mdi->VrijgaveWisselstraten)
      if (v && v->Blok == Blok && v->Naar == Naar) {
        regel = v;
        break;
      }
  if (!regel) {
    // The model's list owns the rules: without a main window there is none.
    if (!f_mdi) return nullptr;
    regel = new TVrijgevenWisselstraat(Blok, Tekst, Lok, Naar);
    f_mdi->VrijgaveWisselstraten.push_back(regel);
  }
  regel->VoegItemToe(Element);
  return regel;
}

TVrijgevenWisselstraat::TVrijgevenWisselstraat(TBlok* Blok_, const std::string& Tekst_, TLokRij* Lok_, TBlok* Naar_)
    : Blok(Blok_), Naar(Naar_), Lok(Lok_) {
  // Without conditions Controleer depends on Start and the delay alone.
  if (Tekst_ == "*" || Tekst_.empty()) return;
  const bool verbonden = f_mdi && f_mdi->IsVerbonden();
  // The list holds pairs of detector and state: "12|13" becomes 12, C, 13, C. C means not yet seen
  // occupied, B occupied and V left again. Controleer steps through it by two, so a condition must
  // be added or removed as a whole pair.
  for (const std::string& item : platform::Splits(Tekst_, '|')) {
    if (item.empty()) continue;
    Voorwaarden.push_back(item);
    Voorwaarden.push_back("C");
    // Without a connection the detectors do not report, so the next block gets them to simulate.
    // With the block system a trailing "*" is left off there.
    if (!verbonden && Naar) {
      std::string sim = item;
      if (u_varia::BlokSysteem && !sim.empty() && sim.back() == '*') sim.pop_back();
      Naar->VoegVrijgaveToe(sim);
    }
  }
}

// Deleting the rule is what frees the route: each linked element goes back to its unoccupied
// state, and a speed restriction still recorded is ended. A rule must therefore not be deleted
// while the train is still on the route.
TVrijgevenWisselstraat::~TVrijgevenWisselstraat() {
  for (const TGekoppeldItem& item : Items) {
    if (auto* p = std::get_if<Wissels::TWisselBasis*>(&item)) {
      Wissels::TWisselBasis* e = *p;
      if (!e) continue;
      if (auto* sch = dynamic_cast<Wissels::TSchakelaar*>(e))
        sch->SetAan(false);
      else if (auto* schijf = dynamic_cast<Wissels::TDraaischijf*>(e))
        schijf->ZetBezetMetMelding(false);
      else
        e->Setbezet(false);
    } else if (auto* l = std::get_if<u_bnvar::TLijnen*>(&item)) {
      if (*l) (*l)->ZetToestand(0);
    } else if (auto* pijl = std::get_if<Wissels::TPijl*>(&item)) {
      if (*pijl) (*pijl)->SetBezet(false);
    } else if (auto* m = std::get_if<TBezetmelder*>(&item)) {
      if (!*m) continue;
      // The locomotive is remembered before the module forgets it, because the chain must be
      // updated after the module is free.
      TLokRij* lok = (*m)->Lok;
      (*m)->Lok = nullptr;
      (*m)->AutoLos = false;
      if (IsDinamoCentrale() && lok) LokDiensten->BijwerkenBlokmoduleKeten(lok, *m);
    } else if (f_mdi) {
      const char* naam = std::holds_alternative<TBlok*>(item) ? "TBlok" : "TVrijgevenWisselstraat";
      f_mdi->SchrijfTestLog(std::string("TVrijgevenWisselstraat.destroy aanvullen! (") + naam + ")");
    }
  }
  if (RouteBeperking) LokDiensten->BeeindigRouteBeperking(RouteBeperking);
  RouteBeperking = nullptr;
}

// Until this call Controleer keeps answering false, although it already follows the detectors. The
// delay starts now and is renewed there while a detector is occupied.
void TVrijgevenWisselstraat::Start() {
  Gestart = true;
  VrijMoment = u_varia::TickNu + u_varia::StrVertraag;
}

// An element that is passed twice, or set again while the rule exists, stays in the list once and
// is released once.
void TVrijgevenWisselstraat::VoegItemToe(const TGekoppeldItem& Item) {
  if (std::find(Items.begin(), Items.end(), Item) == Items.end()) Items.push_back(Item);
}

void TVrijgevenWisselstraat::VergeetLok(TLokRij* Loc) {
  if (!Loc || Lok != Loc) return;
  // The rule itself stays, since its elements must still be released by the detectors.
  Lok = nullptr;
  // The restriction record belongs to the run record and goes with it.
  RouteBeperking = nullptr;
}

// On an HCCM system "20*" stands for the four detectors 20, 21, 22 and 23. Text that is no number
// gives an empty list with Geldig false.
std::vector<int> TVrijgevenWisselstraat::Melders(const std::string& Tekst_, bool& Geldig) {
  std::vector<int> nummers;
  std::string t = Tekst_;
  const bool reeks = IsHccm() && t.find('*') != std::string::npos;
  if (reeks && !t.empty()) t.pop_back();
  try {
    const int n = platform::StriktGetal(t);
    nummers.push_back(n);
    if (reeks)
      for (int i = 1; i <= 3; ++i) nummers.push_back(n + i);
    Geldig = true;
  } catch (const std::exception&) {
    Geldig = false;
  }
  return nummers;
}

// True means that the route may be released. For "12|13" the train must have been seen on both
// detectors and have left both: after leaving 12 that pair is V, but 13 still at C holds the
// route. Each call also updates these states, so it must be called regularly.
bool TVrijgevenWisselstraat::Controleer() {
  bool zietBezet = false;
  for (size_t i = 0; i + 1 < Voorwaarden.size();) {
    bool geldig = false;
    const std::vector<int> melders = Melders(Voorwaarden[i], geldig);
    if (!geldig) {
      // A condition that names no detector could never be seen occupied and
      // would hold the route for good: it is reported once and dropped.
      if (f_mdi)
        f_mdi->SchrijfLog(1024, "!! Vrijgave wisselstraat: voorwaarde \"" + Voorwaarden[i] +
                                    "\" is geen bezetmeldpunt en vervalt");
      // Removes the detector together with its state. The index is not raised, because the next
      // pair moves into this place.
      Voorwaarden.erase(Voorwaarden.begin() + static_cast<std::ptrdiff_t>(i),
                        Voorwaarden.begin() + static_cast<std::ptrdiff_t>(i) + 2);
      continue;
    }
    bool bezet = false;
    if (f_mdi)
      for (int n : melders)
        if (TBezet* p = f_mdi->BezetVanNummer(n); p && p->Bezet) bezet = true;
    if (bezet) {
      // Only while the locomotive still has this departure block as its current one and is heading
      // for this next block.
      if (Blok && Blok->Lok && LokDiensten->GeefHuidigBlok(Blok->Lok) == Blok &&
          LokDiensten->GeefVolgendBlok(Blok->Lok) == Naar)
        Blok->SeinBlok = Naar;
      // Pushed forward on each call that finds a detector occupied, so the delay counts from the
      // last time the train was seen.
      VrijMoment = u_varia::TickNu + u_varia::StrVertraag;
      Voorwaarden[i + 1] = "B";
      zietBezet = true;
    } else if (Voorwaarden[i + 1] != "C") {
      // Reached only from B or V: a detector that was never occupied keeps C and goes on holding
      // the route.
      Voorwaarden[i + 1] = "V";
    }
    i += 2;
  }
  // At the first occupied detector the turnouts and lines are shown as occupied by the train.
  // BezetGemarkeerd keeps this to one time for each rule.
  if (!BezetGemarkeerd && zietBezet) {
    for (const TGekoppeldItem& item : Items) {
      if (auto* p = std::get_if<Wissels::TWisselBasis*>(&item)) {
        if (auto* w = dynamic_cast<Wissels::TWissel*>(*p)) w->ZetBlokBezet();
      } else if (auto* l = std::get_if<u_bnvar::TLijnen*>(&item)) {
        if (*l) (*l)->ZetToestand(2);
      }
    }
    BezetGemarkeerd = true;
  }
  if (!Gestart || u_varia::TickNu < VrijMoment) return false;
  // The states stand at the odd places; only V everywhere lets the route go.
  for (size_t i = 1; i < Voorwaarden.size(); i += 2)
    if (Voorwaarden[i] == "C" || Voorwaarden[i] == "B") return false;
  return true;
}

// ---- The model's rules

void TMdiModel::VrijgavenVergeetLok(TLokRij* Loc) {
  // Goes through every rule, because a locomotive can have several routes behind it that are not
  // yet released.
  if (!Loc) return;
  for (TVrijgevenWisselstraat* v : VrijgaveWisselstraten)
    if (v) v->VergeetLok(Loc);
}

void TMdiModel::KiesDraaischijfSpoor(Wissels::TDraaischijf* Schijf, int Spoor) {
  if (Schijf) Schijf->KiesSpoor(Spoor);
}

void TMdiModel::DraaiNaarSpoor(Wissels::TDraaischijf* Schijf, int Spoor, int Richting, int Eind) {
  if (Schijf) Schijf->DraaiNaarSpoor(Spoor, Richting != 0, Eind != 0);
}

bool TMdiModel::MoetDraaischijfWachten(Wissels::TDraaischijf* Schijf) { return Schijf && Schijf->MoetWachten(); }

void TMdiModel::ZetSeinStandSoort0(Wissels::TSein* Sein, int Stand) {
  // Positions outside 0 to 127 are ignored, so the signal keeps its aspect.
  if (Sein && Stand >= 0 && Stand <= 127) Sein->ZetArmseinStraatStand(Stand);
}

bool TMdiModel::IsWisselHandVast(Wissels::TWissel* Wissel) {
  // A position set by hand holds up to and including tick RustTot; 0 there means that no hold is
  // running.
  return Wissel && Wissel->RustHand && Wissel->RustTot > 0 && u_tick::GeefTickCount() <= Wissel->RustTot;
}

bool TMdiModel::IsEenrichtingSchakelaar(Wissels::TSchakelaar* Schakelaar) {
  return Schakelaar && Schakelaar->HeenEnWeer;
}

bool TMdiModel::HoudtPijlVast(Wissels::TPijl* Pijl) { return Pijl && Pijl->ToonAlleenBezet && Pijl->VrijMetBlok; }

bool TMdiModel::IsSeinEigenVlag(Wissels::TSein* Sein) { return Sein && Sein->IsLosVoorSein; }

bool TMdiModel::IsIbWachtOpWissel() { return u_varia::IbLoconet; }

int TMdiModel::GeefVrijeLengteZonderLok(TBlok* Blok) { return Blok ? Blok->GeefVrijeLengteZonderLok() : 0; }

bool TMdiModel::HeeftVrijgaveRegel(TBlok* Blok, TBlok* Naar) {
  // Compares the same pair of blocks as ZoekVrijgaveRegel, so true means that a new setting
  // between them would join that rule.
  return std::any_of(VrijgaveWisselstraten.begin(), VrijgaveWisselstraten.end(),
                     [&](const TVrijgevenWisselstraat* r) { return r && r->Blok == Blok && r->Naar == Naar; });
}

// For a restriction that ends by another way: without this the rule's destructor would still try
// to end it through the old pointer.
void TMdiModel::VergeetRouteBeperking(const void* Beperking) {
  if (!Beperking) return;
  for (TVrijgevenWisselstraat* regel : VrijgaveWisselstraten)
    if (regel && regel->RouteBeperking == Beperking) regel->RouteBeperking = nullptr;
}

}  // namespace u_varrdn
