#include "u_programmadiensten.h"

#include <algorithm>
#include <string>

#include "ToviComm.h"
#include "u_f_mdi.h"
#include "u_f_mdi_rijwindow.h"
#include "u_f_mdi_modelvenster.h"
#include "u_lok_beperking.h"
#include "u_lok_blok.h"
#include "u_lok_handrijden.h"
#include "u_lok_klein.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_lok_stop.h"
#include "u_lok_vasteroute.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_opstel.h"

namespace u_programmadiensten {

namespace {

using namespace u_systemen;

// The driving behaviours of a fixed-route step that end the step with a stop
// in its block.
bool IsStopGedrag(uint8_t Rijgedrag) {
  switch (Rijgedrag) {
    case 2: case 3: case 4: case 5: case 7: case 8: case 10: case 11: return true;
    default: return false;
  }
}

// The last item of a comma list, trimmed.
std::string LaatsteItem(const std::string& Regel) {
  const size_t komma = Regel.rfind(',');
  std::string item = komma == std::string::npos ? Regel : Regel.substr(komma + 1);
  const size_t begin = item.find_first_not_of(' ');
  const size_t eind = item.find_last_not_of(' ');
  return begin == std::string::npos ? std::string() : item.substr(begin, eind - begin + 1);
}

}  // namespace

// ---- Hand controllers, overview and drive windows ----

void TProgrammaLokDiensten::OntkoppelHandregelaarOveral(u_varfil::TFileHand* Regelaar) {
  mdi_.LokRijenDeel().OntkoppelHandregelaarOveral(Regelaar);
}

void TProgrammaLokDiensten::ZetRegelVerborgen(u_lok::TLokRij& Rij, bool Verborgen) {
  mdi_.ModelVenster().ZetRegelVerborgen(&Rij, Verborgen);
}

void TProgrammaLokDiensten::KnipperRijVenster(u_lok::TLokRij& Rij) {
  for (u_f_mdi::TRijwindow* w : mdi_.Rijwindows)
    if (w && w->Lok == &Rij) {
      w->Knipper();
      return;
    }
}

int TProgrammaLokDiensten::GeefKleinsteTreinlengte() { return mdi_.Model().GeefKleinsteTreinlengte(); }

// ---- The command station ----

void TProgrammaLokDiensten::KeerLocomotief(u_lok::TLokRij& Rij) {
  if (!mdi_.com_digitaal) return;
  // The toggle carries the light as the decoder has it now.
  mdi_.com_digitaal->KeerLocomotief(static_cast<uint8_t>(Rij.DecoderAdres), Rij.LichtUitgang(), 0);
}

bool TProgrammaLokDiensten::IsLoconetModusGereed() {
  return mdi_.com_digitaal && mdi_.com_digitaal->IsLoconetModusGereed();
}

void TProgrammaLokDiensten::ControleerMarklinInterface() {
  // Whatever the interface still queues goes out before and after a toggle,
  // so that the toggle keeps its place between the speed commands.
  if (mdi_.com_digitaal && u_varia::DigitaalSysteem == kMarklin) mdi_.com_digitaal->CheckMarklin(false);
}

void TProgrammaLokDiensten::VerwerkIbVertraagd() {
  if (mdi_.com_digitaal && u_varia::DigitaalSysteem == kIntellibox) mdi_.com_digitaal->IBVerwerkVertraagdeLocs(true);
}

void TProgrammaLokDiensten::DinKickstart(uint16_t Adres, uint8_t Waarde) {
  if (mdi_.com_digitaal) mdi_.com_digitaal->DinKickstart(Adres, Waarde);
}

bool TProgrammaLokDiensten::IsEcosLocBesturing() {
  // The ECoS drives the locomotives while the program is linked to it.
  return u_varia::DigitaalSysteem == kEcos && mdi_.com_digitaal && mdi_.IsVerbonden();
}

void TProgrammaLokDiensten::EcosGeefLocVrij(int32_t Object) {
  if (mdi_.com_digitaal && Object > 0 && Object <= 0xFFFF)
    mdi_.com_digitaal->EcosGeefLocVrij(static_cast<uint16_t>(Object));
}

void TProgrammaLokDiensten::LeesLocStand(u_lok::TLokRij& Rij) {
  ToviComm::TToviCom* com = mdi_.com_digitaal.get();
  if (!com) return;
  switch (u_varia::DigitaalSysteem) {
    case kSelectrix:
    case kSelectrix2000: {
      std::string eerste;
      com->SelLocLees(Rij.DecoderAdres, eerste);
      if (eerste.empty() || eerste == Rij.LaatsteLocStand) return;
      // A state counts only when it reads the same twice.
      std::string tweede;
      com->SelLocLees(Rij.DecoderAdres, tweede);
      if (tweede == eerste) VerwerkDigitaleWaarde(Rij, eerste, 0);
      break;
    }
    case kLenz:
      // The answer comes back later as a report of the station.
      com->LenzLocInfo(Rij.Protocol, Rij.DecoderAdres);
      break;
    default:
      break;
  }
}

// ---- Blocks, restrictions and reversing ----

void TProgrammaLokDiensten::SpiegelRichtingPijlen(u_varrdn::TBlok* Blok) {
  if (Blok) Blok->SpiegelPijlen();
}

bool TProgrammaLokDiensten::IsDoorgangGeweigerd(u_varrdn::TBlok* Blok, u_varrdn::TBlok* Naar, std::string& Tekst) {
  // The special action "Blokkeer rijden van/naar blok" keeps the target in
  // the block's list of action holders.
  if (!Blok || !Naar || !Blok->HeeftActieHouder(Naar)) return false;
  Tekst = Blok->GeefActieHouderTekst(Naar);
  return true;
}

bool TProgrammaLokDiensten::IsNietBeperkt(u_lok::TLokRij& Rij, u_varrdn::TBlok* Blok, int Soort) {
  return u_lok::ControleerVerbodLijst(Rij, Soort, Blok, true);
}

bool TProgrammaLokDiensten::IsOvergangNietBeperkt(u_lok::TLokRij& Rij, const std::string& Sleutel, int Soort) {
  return u_lok::ControleerVerbodTekst(Rij, Soort, Sleutel, true);
}

bool TProgrammaLokDiensten::IsKerenToegestaan(u_lok::TLokRij& Rij, u_varrdn::TBlok* Volgend) {
  const std::set<std::string>& regels = Rij.VerbodTekst(7);
  if (!Volgend || regels.empty()) return false;
  // The series ends with the next block; the blocks before it are the ones
  // the train comes from.
  std::string route;
  if (Rij.VorigBlok) route = std::to_string(Rij.VorigBlok->Id);
  if (Rij.HuidigBlok) route += (route.empty() ? "" : ",") + std::to_string(Rij.HuidigBlok->Id);
  const std::string naar = std::to_string(Volgend->Id);
  route += (route.empty() ? "" : ",") + naar;
  return std::any_of(regels.begin(), regels.end(), [&](const std::string& regel) {
    const std::string laatste = LaatsteItem(regel);
    return (laatste == naar || laatste == "*") && u_lok::PastRouteTekst(regel, route);
  });
}

bool TProgrammaLokDiensten::KanKerenInBlok(u_lok::TLokRij& Rij, int Modus) {
  // Mode 1: only exits marked for reversal are usable; mode 2: only the others.
  if (Modus != 1 && Modus != 2) return false;
  return u_lok::TelVervolgKeuzes(&Rij, Modus);
}

bool TProgrammaLokDiensten::IsOpstelblokBereikt(u_varrdn::TBlok* Blok, u_lok::TLokRij& Rij) {
  if (!Blok || Blok->Lok != &Rij) return false;
  return Blok->Opstelblok || (Blok->OpstelSpoor && Blok->OpstelSpoor->BevatBlok(Blok));
}

bool TProgrammaLokDiensten::NeemtStoptijdOver(u_varrdn::TBlok* Blok) {
  // The pair's "Gecombineerde wachttijd".
  return Blok && Blok->DynBlok && Blok->PartnerBlok && Blok->DynBlok->combwachttijd;
}

bool TProgrammaLokDiensten::DoorrijdenNaarPartnerblok(u_lok::TLokRij& Rij) { return u_lok::StopInPartner(&Rij); }

void TProgrammaLokDiensten::BepaalBlokPolariteit(u_lok::TLokRij& Rij, u_varrdn::TBlok* Blok, bool PolariteitOok) {
  if (Blok && u_varia::BlokSysteem) u_lok::BepaalRichtingUitBlokpaar(&Rij, Blok, PolariteitOok);
}

// ---- Fixed routes, standing still and the function condition ----

void TProgrammaLokDiensten::VoerDvreActiesUit(u_lok::TLokRij& Rij, const std::string& Trigger) {
  VoerActiesUit(Rij, Trigger, 0, false);
}

bool TProgrammaLokDiensten::HeeftStapStopMerk(const u_lok::TLokRij& Rij) const {
  return Rij.VasteRouteStap && IsStopGedrag(Rij.VasteRouteStap->Rijgedrag);
}

bool TProgrammaLokDiensten::HeeftStapStopSoort(const u_lok::TLokRij& Rij) const {
  return Rij.VasteRouteStap && IsStopGedrag(Rij.VasteRouteStap->Rijgedrag);
}

void TProgrammaLokDiensten::ZetStilstand(u_lok::TLokRij& Rij, bool Aan) { ZetStilstaandVlag(Rij, Aan); }

void TProgrammaLokDiensten::NaHerstelPositie(u_lok::TLokRij& Rij) {
  // The hand stop an action asked for takes hold once the locomotive stands
  // in a block of the layout; until then it waits for the next reservation.
  if (!Rij.NaHerstel || !Rij.HuidigBlok) return;
  if (!Rij.HandmatigeStop) {
    Rij.HandmatigeStop = true;
    Rij.FunctiesGewijzigd = true;
  }
  Rij.NaHerstel = false;
}

void TProgrammaLokDiensten::PlanRichtingFunctie(u_lok::TLokRij& Rij) {
  u_varrdn::TBlok* huidig = Rij.HuidigBlok;
  if (Rij.RichtingCode != 0 || !huidig) return;
  u_varrdn::TBlok* naar = Rij.VolgendBlok;
  if (!naar && !u_lok::BlokDiensten().HeeftEnkeleUitgang(huidig)) {
    u_varrdn::TBlok* enig = nullptr;
    if (u_lok::ZoekEnigVervolgblok(&Rij, enig)) {
      naar = enig;
    } else if (u_varrdn::TBlok* doel = u_lok::GeefBestemming(&Rij); doel && doel->KiesWisselstraat(huidig, 2, &Rij)) {
      naar = doel;
    }
  }
  if (!naar) return;
  uint8_t code = huidig->GeefRichting(naar);
  if (code == 0 && !Rij.GereserveerdeBlokken.empty() && Rij.GereserveerdeBlokken.front())
    code = naar->GeefRichting(Rij.GereserveerdeBlokken.front());
  Rij.RichtingCode = code;
  if (code != 0) PlanFunctieSchakeling(Rij, std::string(1, static_cast<char>('A' + code - 1)) + "a" + MaakTijdCode(0), false);
}

void TProgrammaLokDiensten::VrijgevenVirtueelPunt(u_lok::TLokRij&, u_lok::TLokObject* Punt) {
  // Without the run record the point only loses its owner; the caller takes
  // it out of the locomotive's lists itself.
  u_lok::VrijgevenVirtueelPunt(nullptr, dynamic_cast<u_lok::TSnelheidsPunt*>(Punt));
}

void TProgrammaLokDiensten::SchakelVoorwaardeFuncties(u_lok::TLokRij& Rij) { u_lok::SchakelVoorwaardeFuncties(Rij); }

// ---- Model-car databases: side function and service route ----

void TProgrammaLokDiensten::PlanWdqKantFunctie(u_lok::TLokRij& Rij) { u_lok::PlanWdqKantFunctie(Rij); }

double TProgrammaLokDiensten::GeefWdqOnderhoud(u_lok::TLokRij& Rij, int Soort) {
  return u_lok::GeefWdqOnderhoud(Rij, Soort);
}

void TProgrammaLokDiensten::StartNaarAfnamepunt(u_lok::TLokRij& Rij) { u_lok::StartNaarAfnamepunt(Rij); }

}  // namespace u_programmadiensten
