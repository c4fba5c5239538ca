// The speed steps of a run record.
#include "u_lok_stappen.h"

#include <algorithm>

#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_lok_opdracht.h"
#include "u_systemen.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"

namespace u_lok {

namespace {

using namespace u_systemen;

// The cab car's direction setting (richtwanneer).
constexpr uint8_t kStuurVooruit = 1;
constexpr uint8_t kStuurAchteruit = 2;
// This setting reports forward with the light off, whatever the locomotive does.
constexpr uint8_t kStuurZuigen = 3;
// This setting keeps the light on and makes the direction depend on movement: forward while
// standing, reverse while running.
constexpr uint8_t kStuurZuigenSlijpen = 4;
}  // namespace

// The limit depends on the direction. A leader in a multiple traction uses the limits of the
// traction; a trailing unit falls through to its own.
uint8_t GeefMaxStap(const TLokRij& Rij) {
  if (Rij.TractieRol == 1 && Rij.IsInDubbeltractie()) return Rij.Vooruit ? Rij.TractieMaxStap : Rij.TractieMaxStapAc;
  return Rij.Vooruit ? Rij.MaxStap : Rij.MaxStapAc;
}

// Stores a wanted step and returns true only if the maximum cut it down. With a maximum of 28, a
// request for 90 becomes 28 and gives true. Raising a small step to StartStap is not reported: 2
// with StartStap 4 becomes 4 and gives false.
bool ZetGewensteStap(TLokRij& Rij, int Stap, bool Begrenzen) {
  int stap = std::clamp(Stap, 0, 255);
  bool begrensd = false;
  const int max = GeefMaxStap(Rij);
  if (Begrenzen && max < stap) {
    stap = max;
    begrensd = true;
  }
  // Must run before GewensteStap is overwritten, as the old value 0 is what marks the start of a
  // run.
  if (Rij.GewensteStap == 0 && stap != 0 && IsAutomatisch(&Rij)) LokDiensten().LichtAanBijRijden(Rij);
  if (stap > 0 && stap < Rij.StartStap) stap = Rij.StartStap;
  Rij.GewensteStap = static_cast<uint8_t>(stap);
  if (Rij.GewensteStap != Rij.Stap && Rij.VolgendeStapTijd == u_tick::kNietGewapend) Rij.VolgendeStapTijd = 0;
  return begrensd;
}

// The correction cannot turn a wish to run into a stop: step 3 with correction -5 gives 1, and 27
// with +3 on 28 steps gives 28. The minimum of 1 for the step count keeps the bounds of the clamp
// in order.
uint8_t GeefGewensteStap(const TLokRij& Rij) {
  if (Rij.GewensteStap == 0) return 0;
  const int aantal = std::max(1, GeefAantalStappen(&Rij));
  return static_cast<uint8_t>(std::clamp(Rij.GewensteStap + Rij.GewensteStapCorrectie(), 1, aantal));
}

// The step that counts now: 0 while held, and under automatic control with a controller the
// controller's step. That step is capped by Stap if the controller limits the speed or no points
// are expected. With Stap 10 and the controller at 14 this gives 10, otherwise 14; a controller at
// 6 gives 6.
uint8_t GeefHuidigeStap(const TLokRij& Rij) {
  if (Rij.Vastgehouden) return 0;
  if (Rij.Handregelaar && Rij.Stap > 0 && IsAutomatisch(&Rij)) {
    int stap = Rij.Handregelaar->Stap;
    if (Rij.Stap < stap && (Rij.Handregelaar->begrensmaxsnel || Rij.VerwachtePunten.empty())) stap = Rij.Stap;
    if (stap > 0 && stap < Rij.StartStap) stap = Rij.StartStap;
    return static_cast<uint8_t>(stap);
  }
  return Rij.Stap;
}

// Stricter than a current step of 0: a held locomotive has current step 0 but does not count as
// standing, nor does one that still expects points or has a wanted step.
bool StaatStil(const TLokRij& Rij) {
  return Rij.Stap == 0 && !Rij.Vastgehouden && Rij.VerwachtePunten.empty() && GeefGewensteStap(Rij) == 0;
}

// Sets the actual and the wanted step together, so no ramp follows. The old step is saved first
// because the functions are re-evaluated only on a change between standing and running.
void ZetSnelheid(TLokRij& Rij, int Kmh, bool Licht) {
  TLokDiensten& ld = LokDiensten();
  const uint8_t vorige = Rij.Stap;
  const uint8_t stap = ld.BepaalStapBijSnelheid(Rij, Kmh, false);
  Rij.Stap = stap;
  Rij.GewensteStap = stap;
  if (Kmh == 0)
    Rij.RijdtSinds = u_tick::kNietGewapend;
  else if (Rij.RijdtSinds == u_tick::kNietGewapend)
    Rij.RijdtSinds = u_varia::TickNu;
  if (!Rij.Telex()) ld.ZetLicht(Rij, Licht);
  if (u_varia::DigitaalSysteem != kDinamo) StuurRijOpdracht(&Rij);
  if ((vorige >= 1 && stap == 0) || (vorige == 0 && stap > 0)) ld.BepaalFunctieStanden(Rij);
  if (u_varia::DigitaalSysteem == kDinamo && u_varia::DinVersie >= 30 && Rij.Protocol == "DD") {
    // A trailing unit is reached through the block module of its leader.
    TLokRij* leider = Rij.TractieRol == 2 && Rij.Leider ? Rij.Leider : &Rij;
    if (leider->BlokModule) leider->BlokModule->StuurBlokkaart(&Rij, nullptr, 0, 0);
  }
}

namespace {

// The controller forgets the locomotive it drove.
void VergeetRegelaar(u_varfil::TFileHand* Regelaar, const TLokRij& Rij) {
  // A controller that has meanwhile been bound to another locomotive keeps that binding.
  if (Regelaar && Regelaar->Lok == &Rij) Regelaar->Lok = nullptr;
}

}  // namespace

// Binds a controller, or unbinds when Regelaar is null. The old binding is undone first, and a new
// controller is taken from wherever it was in use. Its Lok is filled in only when the coupling
// succeeds; otherwise the record is left without a controller, so both sides agree.
void ZetHandregelaar(TLokRij& Rij, u_varfil::TFileHand* Regelaar) {
  TLokDiensten& ld = LokDiensten();
  Rij.Zenden = true;
  Rij.HandregelaarVerwerken() = true;
  VergeetRegelaar(Rij.Handregelaar, Rij);
  if (Regelaar)
    ld.OntkoppelHandregelaarOveral(Regelaar);
  else
    ld.OntkoppelHandregelaar(Rij);
  Rij.Handregelaar = Regelaar;
  if (Regelaar) {
    if (ld.KoppelHandregelaar(Rij, Regelaar))
      Regelaar->Lok = &Rij;
    else
      Rij.Handregelaar = nullptr;
  }
  Rij.FunctiesGewijzigd = true;
}

void OntkoppelHandregelaar(TLokRij& Rij) {
  Rij.Handregelaar2 = nullptr;
  Rij.WachtendeHandregelaar = nullptr;
  u_varfil::TFileHand* regelaar = Rij.Handregelaar;
  if (!regelaar) return;
  VergeetRegelaar(regelaar, Rij);
  if (Rij.GewensteStap > 0 && IsAutomatisch(&Rij)) {
    // The automatic run continues from the controller's step: Stap 12 with the controller at 7
    // goes on from 7. A controller that limits the speed can only lower Stap.
    if (!regelaar->begrensmaxsnel || regelaar->Stap < Rij.Stap) Rij.Stap = regelaar->Stap;
  } else {
    Rij.Stap = 0;
  }
  Rij.Handregelaar = nullptr;
  Rij.AankoppelBlok = nullptr;
  Rij.AankoppelDoelBlok = nullptr;
  Rij.KoppelBlok1 = nullptr;
  Rij.KoppelBlok2 = nullptr;
  if (GeefGewensteStap(Rij) != Rij.Stap && Rij.VolgendeStapTijd == u_tick::kNietGewapend) Rij.VolgendeStapTijd = 0;
  // 255 lies outside the usual steps, so the first comparison with a new controller finds a
  // difference and sends.
  Rij.LaatsteHandStap = 255;
  Rij.Zenden = true;
  Rij.FunctiesGewijzigd = true;
}

// With a run record its own cab car is used and the second parameter is ignored; without one, the
// given car gets a command with speed 0. For a run record a command goes out only if something
// differs from what was last sent, or if StuurstandVersturen forces it.
void StuurStapNaarStuurstand(TLokRij* Rij, u_varfil::TFileStuu* Stuurstand) {
  u_varfil::TFileStuu* s = Rij ? Rij->Stuurstand : Stuurstand;
  if (!s) return;
  const bool verbonden = (u_varrdn::f_mdi && u_varrdn::f_mdi->IsVerbonden()) || u_varia::CommPort == 0 ||
                         u_varia::NoCommPrt;
  // Returning before the remembered values change means the difference is still there once the
  // connection is back.
  if (!verbonden) return;
  std::string functies;
  bool vooruit = true;
  bool licht = false;
  const bool rijdt = Rij && GeefHuidigeStap(*Rij) > 0;
  if (!Rij) {
    licht = s->richtwanneer == kStuurZuigenSlijpen;
  } else {
    functies = Rij->StuurstandFuncties;
    vooruit = Rij->Vooruit != Rij->RichtingAndersom();
    licht = s->lichtaansturen && Rij->LichtUitgang();
    switch (s->richtwanneer) {
      case kStuurVooruit: vooruit = true; break;
      case kStuurAchteruit: vooruit = false; break;
      case kStuurZuigen:
        vooruit = true;
        licht = false;
        break;
      case kStuurZuigenSlijpen:
        vooruit = !rijdt;
        licht = true;
        break;
      default: break;
    }
    if (!Rij->StuurstandVersturen && licht == Rij->StuurstandLicht && vooruit == Rij->StuurstandRichting &&
        functies == Rij->StuurstandVerstuurdeFuncties && rijdt == Rij->StuurstandRijdt)
      return;
  }
  TCentraleDiensten& centrale = CentraleDiensten();
  if (s->editsrijtuig) {
    centrale.EPRijtuigDecoder(s->adres, vooruit, licht, functies, s->editsa5);
  } else if (u_varia::DigitaalSysteem != kDinamo) {
    const uint8_t snelheid = !Rij || (s->alleenrijdend && !rijdt) ? 0 : s->snelheid;
    // Here the reversal is a separate command, sent only if the direction differs from the
    // remembered one. It must therefore come before that value is updated below.
    if (u_varia::DigitaalSysteem == kMarklin && Rij && vooruit != Rij->StuurstandRichting)
      centrale.KeerLocomotief(s->stapid, s->adres);
    const std::string extra =
        u_varia::DigitaalSysteem == kLenz && (!Rij || Rij->StuurstandVersturen) ? "LENZ:ZETSTAP" : "";
    centrale.Locomotief(s->stapid, s->adres, extra, functies, vooruit, licht, snelheid);
  } else if (!Rij || !Rij->BlokModule) {
    return;
  }
  if (!Rij) return;
  Rij->StuurstandVersturen = false;
  Rij->StuurstandLicht = licht;
  Rij->StuurstandRichting = vooruit;
  Rij->StuurstandVerstuurdeFuncties = functies;
  Rij->StuurstandRijdt = rijdt;
}

void VerwijderStuurstand(TLokRij& Rij) {
  u_varfil::TFileStuu* s = Rij.Stuurstand;
  if (!s) return;
  // The car gets its speed 0 while its record is still at hand; a null run record selects that
  // stop command.
  if (s->snelheid > 0) StuurStapNaarStuurstand(nullptr, s);
  Rij.Stuurstand = nullptr;
  Rij.StuurstandFuncties.clear();
  Rij.FunctiesGewijzigd = true;
}

namespace {

// An unanswered state request is asked again after this time.
constexpr int64_t kStapVraagHerhaalMs = 100;

std::string StappenMelding(const TLokRij& Rij, int Aantal, bool Gemeld128) {
  std::string tekst = "Bij locomotief '" + Rij.NaamAdres + "' komt het aantal " +
                      "stappen niet overeen tussen jouw digitale centrale " +
                      "en Zorvalen. Ga naar onderhouden locomotieven en " + "vul ook hier het juiste aantal stappen in (";
  if (Gemeld128)
    tekst += "28).\n\nHet aantal stappen staat in het digitale systeem op 128. In Zorvalen moet dan "
             "voor 28 stappen worden gekozen.";
  else
    tekst += std::to_string(Aantal) + ").";
  return tekst;
}

// Without an answer, ControleerStap stays set and the question is repeated after 100 ms. With an
// answer, the record follows the station: a reported 128 is treated as 28, and a mismatch changes
// Protocol to "28", or "LN28" on Loconet.
void ControleerIbStappen(TLokRij& Rij, TCentraleDiensten& Centrale) {
  const int64_t nu = u_tick::GeefTickCount();
  // A check that was never asked counts as due.
  if (Rij.StapControleTijd != u_tick::kNietGewapend && nu <= Rij.StapControleTijd) return;
  TCentraleDiensten::TIbLocStand stand;
  if (!Centrale.IBVraagLocStatus(Rij.DecoderAdres, stand)) {
    Rij.StapControleTijd = nu + kStapVraagHerhaalMs;
    return;
  }
  Rij.ControleerStap = false;
  Rij.IbKeerProtocol = stand.KeerProtocol;
  const bool gemeld128 = stand.Stappen == 128;
  const int aantal = gemeld128 ? 28 : stand.Stappen;
  if (gemeld128) Rij.SnelheidGemeld = 1;
  if (aantal == Centrale.GetStapAant(Rij.Protocol)) return;
  if (u_varrdn::f_mdi) u_varrdn::f_mdi->VoegMeldingToe(StappenMelding(Rij, aantal, gemeld128));
  Rij.Protocol = (u_varia::DigitaalSysteem == kLoconet ? "LN" : "") + std::to_string(aantal);
}

// Looks up the station's object for one address and adopts its id only if the protocol matches
// and, for the main address, the name too. The id is also written to the locomotive's database
// record.
void ControleerEcosObject(TLokRij& Rij, bool FunctieAdres, TCentraleDiensten& Centrale) {
  if (Rij.Protocol == "MFX") return;
  int32_t& object = FunctieAdres ? Rij.EcosId2 : Rij.EcosId;
  if (object != 0) return;
  TCentraleDiensten::TEcosLocGegevens loc;
  if (!Centrale.EcosZoekLoc(FunctieAdres ? Rij.DecoderAdres2 : Rij.DecoderAdres, loc) || loc.Id <= 0) return;
  if (loc.Protocol != Rij.Protocol || (!FunctieAdres && loc.Naam != Rij.KorteNaam)) return;
  Rij.Zenden = true;
  object = loc.Id;
  if (u_varfil::TFileLoko* loko = u_varfil::ZoekRecord(Rij.LokId, u_varfil::LijstLoko)) {
    (FunctieAdres ? loko->EcosIdExtra : loko->ecosid) = loc.Id;
    u_varfil::SchrijfLoko(loko);
  }
}

void ControleerMassothStappen(TLokRij& Rij, TCentraleDiensten& Centrale) {
  const uint32_t stand = Centrale.GeefMassothLocStatus(Rij.DecoderAdres);
  // A low byte of 0 means there is no status yet, so it is requested and the check stays open. The
  // next byte holds the step count: 0x1C01 gives 28.
  if ((stand & 0xFF) == 0) {
    if (u_varrdn::f_mdi) u_varrdn::f_mdi->MassothLocOpdracht(Rij.DecoderAdres, true);
    return;
  }
  Rij.ControleerStap = false;
  // Unlike the Intellibox check, this one adjusts the station to the record.
  if (static_cast<int>((stand >> 8) & 0xFF) != Centrale.GetStapAant(Rij.Protocol))
    Centrale.MassothZetLocStappen(Rij.DecoderAdres, Rij.Protocol);
}

}  // namespace

void ControleerAantalStappen(TLokRij& Rij, bool FunctieAdres) {
  const uint8_t systeem = u_varia::DigitaalSysteem;
  // On ECoS a command is requested only once an object has been found, in ControleerEcosObject.
  if (systeem != kEcos) Rij.Zenden = true;
  Rij.IbKeerProtocol = false;
  Rij.SnelheidGemeld = 0;
  TCentraleDiensten& centrale = CentraleDiensten();
  switch (systeem) {
    case kIntellibox:
    case kLoconet: ControleerIbStappen(Rij, centrale); break;
    case kEcos: ControleerEcosObject(Rij, FunctieAdres, centrale); break;
    case kMassoth: ControleerMassothStappen(Rij, centrale); break;
    default: break;
  }
}

// Mode 2 recalculates the step times and mode 1 applies the train type again; other modes have
// nothing to recalculate.
void HerberekenSnelheden(TLokRij& Rij) {
  if (Rij.SnelheidsModus == 2)
    BerekenStapTijden(Rij);
  else if (Rij.SnelheidsModus == 1)
    LokDiensten().ZetTreintype(Rij, Rij.TreintypeId);
}

}  // namespace u_lok
