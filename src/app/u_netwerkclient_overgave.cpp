// The hand-over of running locomotives between the PCs of the network
// (codes 20 to 35): what the network client does with each message.
#include "u_netwerkclient.h"

#include <charconv>
#include <string>
#include <cmath>
#include <stdexcept>

#include "ansi.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_klein.h"
#include "u_lok_handrijden.h"
#include "u_lok_positie.h"
#include "u_lok_richting.h"
#include "u_lok_stop.h"
#include "u_lok_stoppen.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn_blok.h"

namespace u_netwerkclient {

namespace {

// The PC number at the end of a message: decimal digits only.
int OvergavePcNummer(const std::string& Data, std::size_t Vanaf) {
  // A Vanaf at or past the end gives an empty text instead of an out-of-range substr, and the
  // empty text is refused below like any other non-number: "12 " gives 12, while "12a" and ""
  // throw.
  const std::string tekst = Vanaf < Data.size() ? platform::Trim(Data.substr(Vanaf)) : std::string();
  int nr = 0;
  auto [eind, fout] = std::from_chars(tekst.data(), tekst.data() + tekst.size(), nr);
  if (tekst.empty() || fout != std::errc() || eind != tekst.data() + tekst.size())
    throw std::runtime_error("pc-nummer '" + tekst + "' is geen getal");
  return nr;
}

// Two bytes from Pos. substr throws when Pos lies beyond the end, so callers check the message
// size first.
int OvergaveWoord(const std::string& Data, std::size_t Pos) { return u_varnet::DecodeerWoord(Data.substr(Pos, 2)); }

double OvergaveReal(const std::string& Data, std::size_t Pos) {
  // Infinity or NaN would spoil every later sum of kilometres or driving time, so such a value
  // throws instead of reaching the loco.
  const double w = u_varnet::DecodeerReal(Data.substr(Pos, u_varnet::kRealBreedte));
  if (!std::isfinite(w)) throw std::runtime_error("getal is niet eindig");
  return w;
}

std::string OvergaveNaam(u_lok::TLokRij* Rij) { return "Loc " + platform::KleineLetters(Rij->KortOms()); }

// The block is no longer occupied by its detectors.
void OvergaveWisMelders(u_varrdn::TBlok* Blok) {
  if (Blok) Blok->BezetMelders.clear();
}

// On these two systems the hand-over only records the direction; on the others it turns the loco
// with KeerRichting.
bool IsBloksysteem() { return u_varia::DigitaalSysteem == 3 || u_varia::DigitaalSysteem == 7; }

}  // namespace

bool TNetwerkClient::HeeftNetwerkOverdracht(u_lok::TLokRij* Rij) {
  // Code 25 sets both conditions: the arrival flag and the number of the PC that now has the loco.
  // The value -1 means no PC.
  return Rij && Rij->NetwerkAangekomen && Rij->NetwerkLok != -1;
}

void TNetwerkClient::VerwerkNetwerkOverdracht(u_lok::TLokRij* Rij) {
  if (!Rij) return;
  // Once: the loco is the other PC's now (code 26 tells it so).
  Rij->NetwerkAangekomen = false;
  // The flag is already down here, so HeeftNetwerkOverdracht answers false while the engine works
  // and a second call finds nothing to do.
  u_lok::VerwerkNetwerkOverdracht(Rij);
}

// The window's own view of the run (its hook) or the engine's.
bool TNetwerkClient::OvergaveAutomatisch(u_lok::TLokRij* Rij) {
  return omgeving_->IsAutomatisch(Rij) || u_lok::IsAutomatisch(Rij);
}

void TNetwerkClient::NetwerkZetStand(u_lok::TLokRij* Rij, uint8_t Stap, uint8_t Vlaggen, int Lengte) {
  if (!Rij) return;
  // The message as the engine reads it: address, step, state bits, length.
  std::string bericht = u_varnet::CodeerWoord(Rij->DecoderAdres);
  bericht += static_cast<char>(Stap);
  bericht += static_cast<char>(Vlaggen);
  bericht += u_varnet::CodeerWoord(Lengte);
  u_lok::ZetNetwerkStand(Rij, bericht);
}

void TNetwerkClient::OntvangOvergave20(const std::string& Data) {
  // The fixed part takes 26 bytes: address 2, two flag bytes, length 2, cab 2, traction 12, two
  // routes 4, block 2. The PC number follows with at least one digit, hence 27.
  if (Data.size() < 27) {
    Log("Netwerk: overgavebericht te kort (" + std::to_string(Data.size()) + " bytes)");
    return;
  }
  const int adres = OvergaveWoord(Data, 0);
  const uint8_t vlaggenA = static_cast<uint8_t>(Data[2]);
  const uint8_t vlaggenB = static_cast<uint8_t>(Data[3]);
  const int lengte = OvergaveWoord(Data, 4);
  const int stuurNr = OvergaveWoord(Data, 6);
  const std::string tractie = Data.substr(8, 12);
  const int route2 = OvergaveWoord(Data, 20);
  const int route1 = OvergaveWoord(Data, 22);
  const int blokId = OvergaveWoord(Data, 24);
  // Read before anything changes: a malformed number throws here and leaves the loco and the block
  // untouched.
  const int pc = OvergavePcNummer(Data, 26);
  const std::string n = std::to_string(pc);

  u_lok::TLokRij* rij = omgeving_->ZoekLokOpAdres(static_cast<uint16_t>(adres));
  u_varrdn::TBlok* blok = omgeving_->ZoekBlok(blokId);
  // An empty reden means accepted. The chain stops at the first objection, so the later tests can
  // rely on a loco and a block that exist, and the traction is tried only for a loco that is free.
  std::string reden;
  if (!rij)
    reden = "niet gevonden";
  else if (!blok)
    reden = "blok met id " + std::to_string(blokId) + " komt niet voor";
  else if (OvergaveAutomatisch(rij))
    reden = "rijdt al automatisch";
  else if (u_lok::GeefHuidigBlok(rij))
    reden = "staat al in een blok";
  else if (!omgeving_->NetwerkTractie(rij, tractie, false))
    reden = "(Multi)tractie kan niet worden gestart!";
  else if (omgeving_->IsOpstartFase())
    reden = "Netwerk PC bezig met initialisatie!";

  if (reden.empty()) {
    // Bits of vlaggenA: 3 light mode, 4 forward, 8 InOpzending, 16 TrekDuw, 32 cab given, 64
    // RichtingAndersom. For example 37 = 32 + 4 + 1: forward, light mode 1, with a cab, TrekDuw
    // off.
    const bool vooruit = vlaggenA & 4;
    if (IsBloksysteem())
      rij->Vooruit = vooruit;
    else if (vooruit != rij->Vooruit)
      u_lok::KeerRichting(*rij);
    rij->TreinLengte = static_cast<uint16_t>(lengte);
    rij->TrekDuw = vlaggenA & 16;
    rij->LichtModus = vlaggenA & 3;
    rij->FunctiesGewijzigd = true;
    // Stays up while the loco is placed and started, and is lowered below after acceptance as well
    // as refusal.
    rij->NetwerkElders = true;
    u_varfil::TFileStuu* stuur = (vlaggenA & 32) ? omgeving_->ZoekStuurstand(static_cast<uint16_t>(stuurNr)) : nullptr;
    rij->NetwerkLok = pc;
    rij->NetwerkTestKlaar = false;
    // Placed, started and processed once right here, so that the test below can see at once
    // whether the run obtained a next block.
    u_lok::ZetInBlok(rij, blok);
    u_lok::StartAutomatischRijden(rij, static_cast<uint16_t>(route2), static_cast<uint16_t>(route1), "");
    omgeving_->VerwerkLok(rij);
    // Driving automatically is not enough: without a next block the loco could not go on from
    // here, and the hand-over is refused after all.
    if (OvergaveAutomatisch(rij) && u_lok::GeefVolgendBlok(rij)) {
      omgeving_->NetwerkTractie(rij, tractie, true);
      // The whole && chain is the condition: bit 8 counts only for an electric loco that has a
      // traction role; otherwise the value becomes 0.
      rij->InOpzending() = rij->Elektrisch && rij->TractieRol != 0 && (vlaggenA & 8) ? 1 : 0;
      if (vlaggenB & 1) {
        u_lok::WisVoorsteLoc(rij, rij);
        rij->VoorsteLoc() = 1;
      }
      Log(OvergaveNaam(rij) + ": komt binnen in blok " + std::to_string(blok->Nummer));
      StuurNaarServer(21, u_varnet::CodeerWoord(adres) + n);
      if (stuur) {
        // The cab is first released from whatever holds it, and only then given to this loco. A
        // loco that already has this cab keeps it without being uncoupled.
        if (rij->Stuurstand != stuur) {
          omgeving_->OntkoppelStuurstand(stuur);
          rij->Stuurstand = stuur;
        }
        rij->FunctiesGewijzigd = true;
        rij->RichtingAndersom() = (vlaggenA & 64) != 0;
        Log(OvergaveNaam(rij) + ": gebruikt stuurstand " + stuur->omschrijving);
      }
    } else {
      reden = "(" + rij->KortOms() + ") kon geen blok reserveren!";
      rij->NetwerkLok = -1;
      omgeving_->StopLok(rij, 1);
      // Undoes the placing above. The block is fetched before the loco leaves it, because
      // afterwards the loco no longer leads to it and its detectors could not be cleared.
      u_varrdn::TBlok* huidig = u_lok::GeefHuidigBlok(rij);
      u_lok::ZetInBlok(rij, nullptr);
      OvergaveWisMelders(huidig);
    }
    rij->NetwerkElders = false;
  }
  if (reden.empty()) return;
  // The waiting reason goes out ahead of the refusal. It carries the PC number as a word, so code
  // 31 finds its text from byte 4.
  if (rij && !rij->WachtReden.empty())
    StuurNaarServer(31, u_varnet::CodeerWoord(adres) + u_varnet::CodeerWoord(pc) + rij->WachtReden);
  StuurNaarServer(22, u_varnet::CodeerWoord(adres) + n);
  const std::string regel = "Loc " + std::to_string(adres) + ": " + reden;
  Log(regel);
  StuurNaarServer(255, u_varnet::CodeerWoord(pc) + regel + " (" + u_varia::DatabaseNaam + ")");
}

void TNetwerkClient::VerwerkOvergave(uint8_t Code, const std::string& Data) {
  if (Code == 20) {
    OntvangOvergave20(Data);
    return;
  }
  // Every code below starts with the address word; a shorter message names no loco and is dropped
  // without a log line.
  if (Data.size() < 2) return;
  const int adres = OvergaveWoord(Data, 0);
  u_lok::TLokRij* rij = omgeving_->ZoekLokOpAdres(static_cast<uint16_t>(adres));
  if (!rij) {
    Log("Loc met adres: " + std::to_string(adres) + " komt niet voor in deze database!");
    return;
  }
  auto log = [&](const std::string& t) { Log(OvergaveNaam(rij) + t); };
  const std::string adresWoord = u_varnet::CodeerWoord(adres);
  switch (Code) {
    case 21: {
      const int pc = OvergavePcNummer(Data, 2);
      ZetNetwerkWachtendeStraten(rij);
      rij->NetwerkVolgendePc = pc;
      rij->Versturen() = true;
      omgeving_->ZetNieuwRijcommando(rij);
      // The answer to an accepted code 20. Without a current block there is nothing to set again
      // and only the log and the test message below remain.
      if (u_varrdn::TBlok* huidig = u_lok::GeefHuidigBlok(rij)) {
        u_varrdn::TBlok* volgend = u_lok::GeefVolgendBlok(rij);
        u_varrdn::TBlok* vorig = u_lok::GeefVorigBlok(rij);
        // The next block waited for this answer: set it again now.
        if (volgend && (volgend->Netwerk || rij->NetwerkWacht) && (!vorig || !vorig->Netwerk))
          u_lok::ZetVolgendBlok(rij, volgend);
        huidig->ZetWachtendeWisselstraten();
      }
      log(": reservering is oke");
      u_varrdn::TBlok* volgend = u_lok::GeefVolgendBlok(rij);
      if (!omgeving_->IsVerbonden() && !omgeving_->HeeftSimulatieMelding(rij) && volgend && volgend->Netwerk)
        StuurNaarServer(30, adresWoord + std::to_string(rij->NetwerkVolgendePc));
      return;
    }
    case 22:
      log(": reservering is NIET oke");
      u_lok::VrijgevenLaatsteBlok(rij);
      return;
    case 23: {
      log(": reservering wordt teruggedraaid");
      // Kept before ZetInBlok takes the loco out, since its detectors are cleared as the last
      // step.
      u_varrdn::TBlok* oud = u_lok::GeefHuidigBlok(rij);
      omgeving_->StopLok(rij, 1);
      u_lok::ZetInBlok(rij, nullptr);
      omgeving_->VrijgevenObjecten(rij);
      OvergaveWisMelders(oud);
      return;
    }
    case 24: {
      if (Data.size() < 6) return;
      const int pc = OvergavePcNummer(Data, 6);
      (void)pc;
      // Speed changes from another PC count only while this loco is tied to one; with -1 the
      // message is ignored.
      if (rij->NetwerkLok == -1) return;
      log(": snelheid wordt gewijzigd");
      NetwerkZetStand(rij, static_cast<uint8_t>(Data[2]), static_cast<uint8_t>(Data[3]), OvergaveWoord(Data, 4));
      return;
    }
    case 25: {
      const int pc = OvergavePcNummer(Data, 2);
      log(": aangekomen op eerste bezetmelder in andere PC!");
      StuurNaarServer(21, adresWoord + std::to_string(pc));
      // The address first, as in every message of the hand-over: the
      // other PC finds the loco by it.
      StuurNaarServer(35, adresWoord + u_varnet::CodeerReal(rij->Kilometers) + u_varnet::CodeerReal(rij->Rijtijd()) +
                              u_varnet::CodeerReal(rij->KilometersDagStart()) +
                              u_varnet::CodeerReal(rij->RijtijdDagStart) + std::to_string(pc));
      // The totals have been sent above, so the driving clock is disarmed here; code 35 starts it
      // on the PC that receives them.
      rij->RijdtSinds = u_tick::kNietGewapend;
      rij->NetwerkVolgendePc = -1;
      rij->NetwerkLok = pc;
      rij->NetwerkAangekomen = true;
      u_lok::NaarVolgendBlok(rij);
      omgeving_->ToonInBaanoverzicht(rij, "");
      return;
    }
    case 26:
      log(": niet meer aansturen op oude PC!");
      rij->NetwerkVolgendePc = -1;
      return;
    case 27:
      log(": op andere PC wordt noodstop gebruikt bij deze loc");
      omgeving_->StopLok(rij, 7);
      return;
    case 28:
      log(": op andere PC is de GO knop ingedrukt");
      omgeving_->OpheffenStop(rij);
      return;
    case 29:
      log(": andere PC is gereed, de loc kan vertrekken!");
      rij->NetwerkStatus = 2;
      return;
    case 30:
      log(": (testmode) de vorige PC is klaar met bezetmelding genereren!");
      // Code 20 lowers this flag at the start of each accepted hand-over, so it tells about the
      // current one only.
      rij->NetwerkTestKlaar = true;
      return;
    case 31:
      // Bytes 0 to 3 are the address and the PC number as words. A message without text clears the
      // earlier reason.
      rij->NetwerkReden = Data.size() > 4 ? Data.substr(4) : std::string();
      return;
    case 32:
      log(": opvragen of deze loc hier is");
      // Only a PC that has the loco in a block answers; the others stay silent. The name is padded
      // to 20 so that code 33 can cut it at a fixed place.
      if (u_lok::GeefHuidigBlok(rij)) {
        omgeving_->ToonLokInBaanoverzicht(rij);
        StuurNaarServer(33, adresWoord + u_varnet::VulAan(u_varia::DatabaseNaam, 20) +
                                std::to_string(OvergavePcNummer(Data, 2)));
      }
      return;
    case 33: {
      const std::string database = platform::Trim(Data.substr(2, 20));
      log(": is in " + database);
      PostNetwerkBox("De locomotief " + rij->KortOms() + " is actief op database: " + database + "!");
      return;
    }
    case 34:
      // The flag travels as the byte 1 or as the digit "1".
      if (Data.size() < 3) return;
      ZetNetwerkModuleRichting(rij, Data[2] == '\x01' || Data[2] == '1');
      return;
    case 35: {
      if (Data.size() < 2 + 4 * u_varnet::kRealBreedte) return;
      // All four are decoded before the first is stored: if one is not finite, the throw leaves
      // the old totals whole. The order is that of the sender in code 25, and the offsets lie 30
      // bytes apart.
      const double km = OvergaveReal(Data, 2), tijd = OvergaveReal(Data, 32), kmDag = OvergaveReal(Data, 62),
                   tijdDag = OvergaveReal(Data, 92);
      rij->Kilometers = km;
      rij->Rijtijd() = tijd;
      rij->KilometersDagStart() = kmDag;
      rij->RijtijdDagStart = tijdDag;
      rij->RijdtSinds = u_varia::TickNu;
      return;
    }
    default:
      return;
  }
}

}  // namespace u_netwerkclient
