// The hand controllers: a controller's report applied to the locomotive it
// drives, the coupling with the station's check, the reading of every
// controller and the uncoupler a controller operates.
//
// A controller's locomotive is a run record of LokRijen; a record freed
// while a controller still named it is treated as none (the controller
// forgets it).
#include "u_handregelaars.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "ToviComm.h"
#include "U_basis.h"
#include "Wissels.h"
#include "u_joystick.h"
#include "u_lok_automatisch.h"
#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_lok_klein.h"
#include "u_lok_positie.h"
#include "u_lok_richting.h"
#include "u_lok_rij.h"
#include "u_lok_stap.h"
#include "u_lok_stappen.h"
#include "u_lok_stoppen.h"
#include "u_lok_tractie.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"

namespace u_handregelaars {

namespace {

// These are values of f1actie, which decides what a press of the controller's function button
// does. 0 and 1 have no name here and do nothing on a press; a value outside the list brings up a
// message.
constexpr uint8_t kHandActieOntkoppel = 3;
constexpr uint8_t kHandActieStopophef = 4;
constexpr uint8_t kHandActieStart = 5;
constexpr uint8_t kHandActieHandRoute = 6;
constexpr uint8_t kHandActieOntkoppelFuncties = 7;
constexpr uint8_t kHandActieEindeTractie = 8;
constexpr uint8_t kHandActieNoodstop = 2;
constexpr uint8_t kHandDecoderIOKaart = 4;  // accessory decoder kind of an HCCM IO card
constexpr int64_t kHandLeesSnel = 125;      // read interval of polled throttles (ms)
constexpr int64_t kHandLeesLenz = 500;

bool HandBit(unsigned Waarde, unsigned Nummer) { return ((Waarde >> Nummer) & 1u) != 0; }

bool HandEchtePoort() { return u_varia::CommPort != 0 && !u_varia::NoCommPrt; }

// The first VolgendeLeesTijd + k * Interval (k >= 1) later than Nu, in one step.
int64_t HandVolgendeLeestijd(int64_t Vorige, int64_t Interval, int64_t Nu) {
  // Staying on multiples of Interval keeps the rhythm after a delay without a burst of overdue
  // reads. With 1000, 125 and Nu 1300, v is 1125; 175 / 125 + 1 = 2 intervals are added, giving
  // 1375. Interval must be above 0.
  int64_t v = Vorige + Interval;
  if (v <= Nu) v += ((Nu - v) / Interval + 1) * Interval;
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// The part

THandregelaars::THandregelaars(std::unique_ptr<THandregelaarsOmgeving> Omgeving, const THandBronnen& Bronnen)
    : omgeving_(std::move(Omgeving)), bronnen_(Bronnen) {}

THandregelaars::~THandregelaars() = default;

// The former surroundings are destroyed here, so nobody may still hold a reference to them. The
// new ones may not be null, since they are used without a test.
void THandregelaars::ZetOmgeving(std::unique_ptr<THandregelaarsOmgeving> Omgeving) { omgeving_ = std::move(Omgeving); }

// The stored pointer is compared with the list before anything is read through it, because the
// record may have been freed. A stop request concerned the lost locomotive and goes with it.
// Callers that need the locomotive should ask here and not read c->Lok.
u_lok::TLokRij* THandregelaars::HandLok(u_varfil::TFileHand* c) {
  if (!c || !c->Lok) return nullptr;
  const std::vector<u_lok::TLokRij*>& rijen = bronnen_.LokRijen;
  if (std::find(rijen.begin(), rijen.end(), c->Lok) == rijen.end()) {
    c->Lok = nullptr;
    c->StopGevraagd = false;
    return nullptr;
  }
  return c->Lok;
}

void THandregelaars::EindeDubbeltractie(u_varfil::TFileHand* Regelaar, u_lok::TLokRij* Lok) {
  // Both links are read and then cleared, so a second press of the button finds nothing left to
  // end. Lok may not be null, and the caller has checked that it stands still.
  u_varrdn::TBlok* blok1 = Lok->KoppelBlok1;
  u_varrdn::TBlok* blok2 = Lok->KoppelBlok2;
  Lok->KoppelBlok1 = nullptr;
  Lok->KoppelBlok2 = nullptr;
  // The locomotive couples behind the one it was driven up to; the faster
  // of the two leads.
  u_lok::TLokRij* voor = blok2 ? blok2->Lok : nullptr;
  const std::vector<u_lok::TLokRij*>& rijen = bronnen_.LokRijen;
  // The locomotive in the second block counts only if it is another one and still in the list. If
  // not, no coupling is made, but the hand block is still released and the controller uncoupled.
  if (voor && voor != Lok && std::find(rijen.begin(), rijen.end(), voor) != rijen.end())
    u_lok::WisBlokgegevens(voor, Lok, 1, u_lok::kTractieOpSnelheid);
  if (blok1) blok1->ZetHandBlok(false);
  omgeving_->OntkoppelHandregelaarOveral(Regelaar);
}

// With a null controller the three outputs keep the caller's values.
void THandregelaars::HandRegelaarStand(u_varfil::TFileHand* Regelaar, bool& Licht, bool& Knop, bool& Vooruit) {
  if (!Regelaar) return;
  Licht = Regelaar->Licht;
  Knop = Regelaar->Knop;
  Vooruit = Regelaar->Vooruit;
}

// ---------------------------------------------------------------------------
// Coupling

bool THandregelaars::KoppelHandregelaar(u_varfil::TFileHand* c, u_lok::TLokRij* lok, bool controleer) {
  // The refusals come before the first assignment to c, so after false the old coupling still
  // stands. A null lok uncouples: the station checks are skipped and the result is true.
  if (!c) return false;
  const uint8_t ds = u_varia::DigitaalSysteem;
  if (lok && c->handtype == u_lok::kHandDigitaal && controleer) {
    if (ds == u_systemen::kIntellibox) {
      u_lok::TCentraleDiensten::TIbLocStand stand;
      // If the station gives no status, the coupling goes ahead unchecked.
      if (u_lok::CentraleDiensten().IBVraagLocStatus(c->adres, stand)) {
        // A station report of 128 steps is compared as 28, so it fits a controller set to 28, and
        // the message names 28 as well.
        const int n = stand.Stappen == 128 ? 28 : stand.Stappen;
        if (n != u_lok::CentraleDiensten().GetStapAant(c->stapid)) {
          omgeving_->ToonMelding("Bij handregelaar " + c->omschrijving + " komt het aantal " +
                                 "stappen niet overeen tussen de Intellibox en Zorvalen. " +
                                 "Ga naar onderhouden handregelaars en vul ook hier het " +
                                 "juiste aantal stappen in (" + std::to_string(n) + ").");
          return false;
        }
      }
    } else if (ds == u_systemen::kMassoth) {
      uint32_t s = u_lok::CentraleDiensten().GeefMassothLocStatus(c->adres);
      // A low byte of 0 counts as no data. The address is then set up once and asked for again
      // before the coupling is refused.
      if ((s & 0xFF) == 0 && omgeving_->MassothInitLoc(c->adres, c->stapid))
        s = u_lok::CentraleDiensten().GeefMassothLocStatus(c->adres);
      if ((s & 0xFF) == 0) {
        omgeving_->ToonMelding("Handregelaar " + c->omschrijving +
                               " kan niet worden gekoppeld: de Massoth-centrale geeft " + "geen gegevens van adres " +
                               std::to_string(c->adres) + ".");
        return false;
      }
    }
  }
  c->Lok = lok;
  c->Ontkoppelaar = nullptr;
  if (lok) {
    lok->HandStap = 255;
    if (ds == u_systemen::kEcos && u_varfil::LijstLoko)
      if (u_varfil::TFileLoko* r = u_varfil::ZoekRecord(lok->LokId, u_varfil::LijstLoko))
        omgeving_->EcosZetHandProtocol(c->adres, r->stapid);
    // LeesHandregelaar gets buttons from these two kinds and no step, so the step of a running
    // automatic locomotive is taken over to start from.
    if ((c->handtype == u_lok::kHandHccm || c->handtype == u_lok::kHandMeldingangen) &&
        omgeving_->IsLokAutomatisch(lok))
      c->Stap = lok->Stap;
    // A Massoth station drives a locomotive for the program only once it
    // released it: the controller's locomotive is claimed as an automatic
    // one is (the start of a run claims it again).
    if (ds == u_systemen::kMassoth && lok->MassothStatus == 0 && lok->DecoderAdres != 0)
      omgeving_->MassothLocOpdracht(lok->DecoderAdres, true);
  }
  // A throttle that is open at coupling may not set the locomotive off: with Stap 12, later
  // reports count as 0 until one of 0 has come in. This must follow the takeover of the step
  // above.
  c->StopGevraagd = c->Stap != 0;
  // The control step starts afresh with this controller.
  c->StapStand.reset();
  return true;
}

// ---------------------------------------------------------------------------
// One report

void THandregelaars::HandRegelaarChanged(u_varfil::TFileHand* c, uint8_t stap, bool licht, bool knop, bool vooruit) {
  if (!c) return;
  u_lok::TLokRij* lok = HandLok(c);
  // 1. The Intellibox counts its steps from 1 for most formats (255 keeps
  // the step and is left alone).
  if (u_varia::DigitaalSysteem == u_systemen::kIntellibox && stap > 0 && stap != 255) {
    // With 28 steps a reported 5 becomes 4 and a 1 becomes 0; with 15 or 31 the report stands.
    // This precedes the test for 0 below, so the corrected 0 also releases a held locomotive.
    const int n = u_lok::CentraleDiensten().GetStapAant(c->stapid);
    if (n != 15 && n != 31) --stap;
  }
  // 2. A held locomotive stays at 0 until the throttle is back at 0.
  if (lok) {
    if (stap != 255) {
      if (c->StopGevraagd && stap == 0) c->StopGevraagd = false;
      stap = static_cast<uint8_t>(std::min<int>(stap, omgeving_->GeefAantalLokStappen(lok)));
    }
    // This stands outside the test on 255, so a report that keeps the step cannot free a held
    // locomotive either. c->Knop is still the previous report's button here: an emergency stop
    // that stays pressed keeps the step at 0.
    if ((c->Knop && c->f1actie == kHandActieNoodstop) || c->StopGevraagd) stap = 0;
  }
  // 3.
  if (stap == 255) stap = c->Stap;
  // 4. The function button has just been pressed.
  if (knop && !c->Knop) {
    // Comparing with the stored button makes an action run once per press, however long the button
    // is held.
    switch (c->f1actie) {
      // The emergency stop is left to part 5, because it may also have to change stap.
      case 0:
      case 1:
      case kHandActieNoodstop:
        break;
      case kHandActieOntkoppel:
        if (c->Ontkoppelaar) omgeving_->StuurOntkoppelaar(c->Ontkoppelaar);
        break;
      case kHandActieStopophef:
        if (lok && omgeving_->IsLokAutomatisch(lok)) omgeving_->OpheffenStop(lok);
        break;
      case kHandActieStart:
        if (lok) {
          // With "12|34" van becomes "12" and rest "34", so the run goes from block 12 to block
          // 34. Nothing starts unless both blocks are found.
          std::string rest = c->vannaar, van;
          ToviComm::SplitsTekst("|", rest, van);
          u_varrdn::TBlok* start = omgeving_->ZoekBlok(std::atoi(van.c_str()));
          u_varrdn::TBlok* doel = omgeving_->ZoekBlok(std::atoi(rest.c_str()));
          if (start && doel) omgeving_->StartLokHandregelaar(c, start, doel);
        }
        break;
      case kHandActieHandRoute:
        if (lok) omgeving_->VerwerkHandmatigeRoute(lok);
        break;
      case kHandActieOntkoppelFuncties:
        if (lok) omgeving_->StartOntkoppelfuncties(lok, c->Shift);
        break;
      case kHandActieEindeTractie:
        if (lok && lok->Stap == 0 && lok->KoppelBlok1 && lok->KoppelBlok2) EindeDubbeltractie(c, lok);
        break;
      default:
        omgeving_->ToonMelding("u_varrdn.HandRegelaarChanged: aanvullen!");
        break;
    }
    // An action may have uncoupled the controller, as the end of double traction does, so the
    // locomotive is asked for again before the parts below use it.
    lok = HandLok(c);
  }
  // 5. The emergency-stop button.
  if (c->f1actie == kHandActieNoodstop && lok && knop != c->Knop && knop) {
    // For an automatic locomotive the button works as a switch: a press while it moves stops and
    // holds it, a press at a standstill lifts the stop. A manual one is stopped when it moves and
    // otherwise left alone.
    if (omgeving_->IsLokAutomatisch(lok)) {
      if (lok->Stap > 0) {
        omgeving_->StopLok(lok, 7);
        c->StopGevraagd = true;
      } else {
        omgeving_->OpheffenStop(lok);
      }
    } else if (lok->Stap > 0) {
      omgeving_->StopLok(lok, 7);
      c->StopGevraagd = true;
      stap = 0;
    }
  }
  // 6. Store the report.
  const uint8_t oudStap = c->Stap;
  // The old values are kept for part 8, which reports a change only if one of the four differs
  // after the corrections of part 7.
  const bool oudLicht = c->Licht, oudVooruit = c->Vooruit, oudKnop = c->Knop;
  c->Stap = stap;
  c->Licht = licht;
  c->Vooruit = vooruit;
  c->Knop = knop;
  c->RichtingKnop = !vooruit;
  // Even without a locomotive the report has been stored, so the next press is still recognised
  // and HandRegelaarStand is up to date.
  if (!lok) return;
  // 7. A manual locomotive takes the step at once.
  if (!omgeving_->IsLokAutomatisch(lok)) {
    // 0 stays 0, so the throttle can stop the locomotive. Other steps are first raised to
    // StartStap and then limited for the direction: with StartStap 3 and MaxStap 20, step 1
    // becomes 3 and step 25 becomes 20.
    int gewenst = c->Stap;
    if (gewenst != 0) {
      gewenst = std::max<int>(gewenst, lok->StartStap);
      if (c->begrensmaxsnel) gewenst = std::min<int>(gewenst, c->Vooruit ? lok->MaxStap : lok->MaxStapAc);
    }
    lok->GewensteStap = static_cast<uint8_t>(gewenst);
    if (lok->GewensteStap != lok->Stap) lok->VolgendeStapTijd = 0;
    // A moving locomotive is not reversed from the throttle.
    if (!c->kbwdrukricht && lok->Stap > 0 && lok->Vooruit != c->Vooruit) c->Vooruit = lok->Vooruit;
  }
  // 8.
  lok->HandGewijzigd = c->Stap != oudStap || c->Licht != oudLicht || c->Vooruit != oudVooruit || c->Knop != oudKnop;
}

// ---------------------------------------------------------------------------
// Reading the controllers

void THandregelaars::HandregelaarsPerCyclus() {
  if (!u_varfil::LijstHand) return;
  // The station's own stop as the feedback reading asks it: only the
  // stations that can report one are asked.
  const uint8_t ds = u_varia::DigitaalSysteem;
  // Asked once per cycle, so that the controllers are read under the same stop state.
  const bool stationStop = (ds <= 2 || ds == 8) && omgeving_->GetSysteemNoodstop();
  // A report may change the list's order; the records stay.
  std::vector<u_varfil::TFileHand*> regelaars;
  for (int i = 0; i < u_varfil::LijstHand->Count(); ++i) regelaars.push_back(u_varfil::LijstHand->Records(i));
  for (u_varfil::TFileHand* c : regelaars) LeesHandregelaar(c, stationStop);
}

void THandregelaars::LeesHandregelaar(u_varfil::TFileHand* c, bool stationStop) {
  if (!c) return;
  const int64_t nu = u_varia::TickNu;
  const uint8_t ds = u_varia::DigitaalSysteem;
  // Controllers without a locomotive are not polled at the station. HandLok runs for the other
  // kinds too, so a freed locomotive is dropped on each pass.
  const bool teLezen = HandLok(c) && c->VolgendeLeesTijd < nu;
  // 0 leaves the read time as it is; a branch sets an interval only for a throttle that is polled
  // by time.
  int64_t interval = 0;
  const uint8_t soort = c->handtype;

  if (soort == u_lok::kHandGamepoort) {
    const u_joystick::TJoystick& joy = bronnen_.Joystick;
    // Group 1 uses button 2 as the function button and button 1 for the direction, group 2 uses 4
    // and 3. A pressed direction button means backwards, and there is no light.
    HandRegelaarChanged(c, joy.GeefHandAs(c->kbwgroep), false, joy.GeefHandKnop(static_cast<uint8_t>(2 * c->kbwgroep)),
                        !joy.GeefHandKnop(static_cast<uint8_t>(2 * c->kbwgroep - 1)));
  } else if ((soort == u_lok::kHandDigitaal || soort == u_lok::kHandHccm) && !HandEchtePoort()) {
    // Without a port the log window's test panel plays the controller.
    if (soort == u_lok::kHandDigitaal) {
      HandRegelaarChanged(c, static_cast<uint8_t>(omgeving_->GeefTestHandregelaar(0)),
                          omgeving_->GeefTestHandregelaar(3) != 0, omgeving_->GeefTestHandregelaar(2) != 0,
                          omgeving_->GeefTestHandregelaar(1) != 0);
      if (ds == 0 || ds == 1 || ds == 8)
        interval = kHandLeesSnel;
      else if (ds == 4)
        interval = kHandLeesLenz;
    } else {
      c->Shift = omgeving_->GeefTestHandregelaar(4) != 0;
      c->Rijden = omgeving_->GeefTestHandregelaar(5) != 0;
      c->Remmen = omgeving_->GeefTestHandregelaar(6) != 0;
      c->Stoppen = omgeving_->GeefTestHandregelaar(7) != 0;
    }
  } else if (!stationStop) {
    if (soort == u_lok::kHandDigitaal) {
      if (ds <= 1) {
        // With RautenhausAuto on, the throttle is polled only while a stop is held, until a step
        // of 0 lifts it.
        if (teLezen && (!u_varia::RautenhausAuto || c->StopGevraagd)) {
          std::string byte;
          bronnen_.Digitaal->SelFunLees(c->adres, byte);
          if (!byte.empty()) {
            // Bits 0 to 4 hold the step, 5 backwards, 6 the light and 7 the button: 74 (64 + 8 +
            // 2) is step 10, light on, forwards, button up. An empty answer changes nothing, yet
            // the next read still waits its interval.
            const uint8_t b = static_cast<uint8_t>(byte[0]);
            HandRegelaarChanged(c, b & 31, HandBit(b, 6), HandBit(b, 7), !HandBit(b, 5));
          }
          interval = kHandLeesSnel;
        }
      } else if (ds == 4) {
        if (teLezen) {
          // This only sends the question; no report is applied in this branch.
          bronnen_.Digitaal->LenzLocInfo(c->stapid, c->adres);
          interval = kHandLeesLenz;
        }
      } else if (ds == 8) {
        if (teLezen) {
          ToviComm::TEPHandregelaar r;
          bronnen_.Digitaal->EPProgrammeerHandregelaar(true, static_cast<uint8_t>(c->adres), 1, 0, r);
          // The integer division brings the speed down to steps: 126 gives 9, and anything below
          // 14 gives 0. Here a set direction flag means forwards.
          HandRegelaarChanged(c, static_cast<uint8_t>(r.Snelheid / 14), r.Status[0], r.Status[1], r.Status[5]);
          interval = kHandLeesSnel;
        }
      }
    } else if (soort == u_lok::kHandHccm) {
      if (ds == 3 || u_varia::HccmWisProt) {
        auto* kaart = static_cast<u_varrdn::TWisselDec*>(c->ingangDecoder);
        // A card freed with the model is looked up again.
        if (kaart && std::find(bronnen_.WisselDecoders.begin(), bronnen_.WisselDecoders.end(), kaart) ==
                         bronnen_.WisselDecoders.end())
          kaart = nullptr;
        // The search runs the first time or when opzetten asks for it, so a controller without a
        // card does not walk through the decoders on each pass.
        if (!kaart && (c->opzetten || !c->IngangGezocht)) {
          for (u_varrdn::TWisselDec* d : bronnen_.WisselDecoders)
            if (d && d->Adres == c->adres && d->Soort == kHandDecoderIOKaart) {
              kaart = d;
              break;
            }
          c->opzetten = false;
          c->IngangGezocht = true;
        }
        c->ingangDecoder = kaart;
        if (kaart && teLezen) {
          // 255 stands for no answer, also when the card has no connection, and leaves the buttons
          // as they were. A value of 5 sets Shift and Remmen and clears the other two.
          uint8_t v = 255;
          if (kaart->Communicatie)
            v = kaart->Communicatie->HCCMIOKaart(
                static_cast<uint8_t>(c->adres), static_cast<uint16_t>(c->hccmuitgang + 6), 999, false, kaart->IOKStand);
          if (v != 255) {
            c->Shift = HandBit(v, 0);
            c->Rijden = HandBit(v, 1);
            c->Remmen = HandBit(v, 2);
            c->Stoppen = HandBit(v, 3);
            c->Actieknop = false;
          }
          interval = kHandLeesSnel;
        }
      }
    } else if (soort == u_lok::kHandMeldingangen) {
      std::vector<std::string> items;
      std::string rest = c->ingangen;
      while (!rest.empty()) {
        std::string item;
        ToviComm::SplitsTekst(",", rest, item);
        items.push_back(item);
      }
      // "1,2,3,4," leaves its empty fifth item out.
      const bool genoeg = items.size() >= 4;
      // With fewer than four items the buttons all read as released. An empty item keeps its
      // place: in "11,,13,14" Remmen stays off while 13 is still Shift. The bounds test covers a
      // missing fifth item.
      auto bezet = [&](size_t i) {
        return genoeg && i < items.size() && !items[i].empty() &&
               omgeving_->IsBezetmeldpuntBezet(std::atoi(items[i].c_str()));
      };
      c->Rijden = bezet(0);
      c->Remmen = bezet(1);
      c->Shift = bezet(2);
      c->Stoppen = bezet(3);
      c->Actieknop = bezet(4);
    }
  }
  if (interval > 0) c->VolgendeLeesTijd = HandVolgendeLeestijd(c->VolgendeLeesTijd, interval, nu);
}

// ---------------------------------------------------------------------------
// The uncoupler of a controller

void THandregelaars::ZetHandOntkoppelaar(u_varfil::TFileHand* c, ::Wissels::TOntkoppel* Ontkoppelaar) {
  // An uncoupler is operated by one controller at a time: the others that hold it lose it before c
  // gets it. A controller whose button has another action is left unchanged.
  if (!c || c->f1actie != kHandActieOntkoppel || !u_varfil::LijstHand) return;
  for (int i = 0; i < u_varfil::LijstHand->Count(); ++i)
    if (u_varfil::TFileHand* h = u_varfil::LijstHand->Records(i); h != c && h->Ontkoppelaar == Ontkoppelaar)
      h->Ontkoppelaar = nullptr;
  c->Ontkoppelaar = Ontkoppelaar;
}

// Finds the locomotive meant, checks it, and turns it from hand control to an automatic run from
// StartBlok. With Hand given only that controller counts; without it the controllers are searched
// for one locomotive whose moving or standing state matches Rijdend.
void THandregelaars::StartLokHandregelaar(u_varfil::TFileHand* Hand, u_lok::TLokRij* LokStandaard,
                                          u_varrdn::TBlok* StartBlok, u_varrdn::TBlok* NaarBlok, bool Rijdend,
                                          bool Keren, bool Ontkoppel, const std::string& Tekst) {
  if (!StartBlok) return;
  u_lok::TLokRij* lok = nullptr;
  if (u_varfil::LijstHand)
    for (int i = 0; i < u_varfil::LijstHand->Count(); ++i) {
      u_varfil::TFileHand* c = u_varfil::LijstHand->Records(i);
      // Two controllers on the same locomotive count as one, so they do not make the choice
      // ambiguous.
      if (!c || (Hand && c != Hand) || !c->Lok || c->Lok == lok) continue;
      if ((u_lok::GeefHuidigeStap(*c->Lok) != 0) != Rijdend) continue;
      if (lok) return;  // more than one: which one is meant is unknown
      lok = c->Lok;
    }
  // LokStandaard serves only when no controller was named and the search found none.
  if (!lok && !Hand) lok = LokStandaard;
  if (!lok || u_lok::IsAutomatisch(lok)) return;
  // The locomotive must already be in the start block, or the block must be free for it.
  if (u_lok::GeefHuidigBlok(lok) != StartBlok && !StartBlok->IsVrijVoorLok(lok, 2)) return;
  // The checks are done; from here the locomotive's state changes. The hand route is released and
  // the stop given before any reversal, and the locomotive is placed in StartBlok before it gets a
  // destination. Without NaarBlok it starts a run without a fixed target, and Tekst is used only
  // then.
  omgeving_->GeefHandStraatVanLokVrij(lok);
  if (Ontkoppel) u_lok::ZetHandregelaar(*lok, nullptr);
  u_lok::StopLok(lok, 4);
  if (Keren) u_lok::KeerRichting(*lok);
  u_lok::ZetInBlok(lok, StartBlok);
  if (NaarBlok)
    u_lok::ZetNaarBlok(lok, NaarBlok, false);
  else
    u_lok::StartAutomatischRijden(lok, 0, 0, Tekst);
}

}  // namespace u_handregelaars
