// The network messages about the shared layout: the state of network blocks
// and turnouts asked again (12), mirrored signals (80 to 82), shared
// elements (100), the fixed-route lists of the route editor (94 to 96), a
// route ticked for a locomotive (97), the routes that waited for the other
// PC (21) and the DINAMO module direction handed over with a train (34).
#include "u_netwerkclient.h"

#include <algorithm>
#include <map>
#include <string>

#include "ansi.h"
#include "Sein.h"
#include "Wissels.h"
#include "u_lok.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace u_netwerkclient {

namespace {

constexpr uint32_t kBaanNetLog = 256;

// Precondition: Data is at least Pos long, since substr throws std::out_of_range beyond that. The
// message cases below test the length before they decode a word.
int BaanNetWoord(const std::string& Data, std::size_t Pos) { return u_varnet::DecodeerWoord(Data.substr(Pos, 2)); }

// The signal's kind as the other PC makes its picture from it: its first
// signal system.
char BaanNetSeinSoort(const ::Wissels::TSein* Sein) {
  // Without any system the result is a zero character, so the text MeldNetwerkSeinen builds from
  // it is still one character long, not empty.
  return Sein->Stelsels.empty() ? '\0' : Sein->Stelsels[0];
}

}  // namespace

void TNetwerkClient::MeldNetwerkSeinen() {
  if (!ServerActief) return;
  for (u_varrdn::TSeinBesturing* s : omgeving_->GeefSeinBesturingen())
    if (s && s->Sein && s->Blok && s->Sein->NetwerkId != 0)
      u_varrdn::TBlok::MeldNetwerk(s->Blok, s->Sein, std::string(1, BaanNetSeinSoort(s->Sein)), false);
}

// Blocks and turnouts have separate conditions: blocks need an active server, turnouts need
// network mode. With network mode on and the server inactive, the turnouts are still asked to
// report.
void TNetwerkClient::StuurNetwerkStanden() {
  if (ServerActief)
    for (u_varrdn::TBlok* b : omgeving_->GeefBlokken())
      if (b && b->Netwerk) b->StuurBlokStand(true);
  if (!u_varia::NetwerkModus) return;
  for (::Wissels::TWissel* w : omgeving_->GeefWissels())
    if (w) w->MeldNetwerkStandOpnieuw();
}

void TNetwerkClient::ZetNetwerkWachtendeStraten(u_lok::TLokRij* Rij) {
  if (!Rij) return;
  // From the last reserved block back to the first, then the next block.
  for (auto it = Rij->GereserveerdeBlokken.rbegin(); it != Rij->GereserveerdeBlokken.rend(); ++it)
    if (*it) (*it)->ZetWachtendeWisselstraten();
  u_varrdn::TBlok* volgend = u_lok::GeefVolgendBlok(Rij);
  if (volgend) volgend->ZetWachtendeWisselstraten();
}

// Does nothing unless all conditions hold: digital system 7, DINAMO version 30 or higher and a
// locomotive with protocol "DD".
void TNetwerkClient::ZetNetwerkModuleRichting(u_lok::TLokRij* Rij, bool Vlag) {
  if (!Rij || u_varia::DigitaalSysteem != 7 || u_varia::DinVersie < 30 || Rij->Protocol != "DD") return;
  bool eerste = true;
  for (u_varrdn::TBezetmelder* m : Rij->DinamoModules) {
    if (!m) continue;
    // Only the first module that is not null is polled, while each one gets the locomotive. A
    // negative number becomes 0, because the cast would turn -1 into 65535.
    if (eerste) omgeving_->DinBlokPolling(static_cast<uint16_t>(m->Nummer < 0 ? 0 : m->Nummer), Vlag);
    eerste = false;
    m->ZetLok(Rij, !Vlag, false, false);
  }
}

// True means the code belongs to this group, even when its payload was too short or its target was
// not found and nothing was done.
bool TNetwerkClient::VerwerkNetwerkBaanBericht(uint8_t Code, const std::string& Data) {
  auto log = [this](const std::string& t) { omgeving_->SchrijfLog(kBaanNetLog, t); };
  switch (Code) {
    case 12:
      log("Blokken/wissels: zend status naar server!");
      StuurNetwerkStanden();
      return true;
    case 80: {
      if (Data.size() < 3) return true;
      if (u_varrdn::TBlok* b = omgeving_->ZoekBlok(BaanNetWoord(Data, 0)))
        b->MaakSeinBeeld(static_cast<uint8_t>(Data[2]));
      return true;
    }
    case 81:
      log("Alle netwerkseinen moeten hun gegevens opsturen naar server!");
      for (u_varrdn::TSeinBesturing* s : omgeving_->GeefSeinBesturingen())
        if (s && s->Sein && s->Blok) u_varrdn::TBlok::MeldNetwerk(s->Blok, s->Sein, "", s->Sein->GetoondStand != 0);
      return true;
    case 82: {
      // Bytes 0-1 hold the block, byte 2 the last argument, bytes 3-4 a word and byte 5 the signal
      // state, so six bytes are needed.
      if (Data.size() < 6) return true;
      u_varrdn::TBlok* b = omgeving_->ZoekBlok(BaanNetWoord(Data, 0));
      // One null test covers three cases: an unknown block, a block without a picture element and
      // an element that is not a signal.
      auto* sein = b ? dynamic_cast<::Wissels::TSein*>(b->SeinBeeldElement.data()) : nullptr;
      if (!sein) return true;
      sein->ZetNetwerkStand(static_cast<uint16_t>(BaanNetWoord(Data, 3)),
                            static_cast<::Wissels::TSeinStand>(static_cast<uint8_t>(Data[5])),
                            static_cast<uint8_t>(Data[2]));
      return true;
    }
    case 94: {
      TNetwerkRouteLijsten* editor = omgeving_->NetwerkRouteEditor();
      if (editor && !Data.empty()) editor->LeegNetwerkLijst(static_cast<uint8_t>(Data[0]));
      return true;
    }
    case 95: {
      TNetwerkRouteLijsten* editor = omgeving_->NetwerkRouteEditor();
      if (!editor || Data.empty()) return true;
      const uint8_t lijst = static_cast<uint8_t>(Data[0]);
      const std::string database = platform::Trim(Data.substr(1, 15));
      // The database name takes positions 1 to 15 and the description up to 50 characters from 16.
      // The length test keeps substr from throwing on a shorter message.
      const std::string omschrijving = Data.size() > 16 ? platform::Trim(Data.substr(16, 50)) : std::string();
      const bool eigen = platform::KleineLetters(database) == platform::KleineLetters(u_varia::DatabaseNaam);
      // The route being edited is itself among the routes with its id.
      if (lijst == 0 && eigen && editor->OpgeslagenNetwerkId() != 0 &&
          editor->OpgeslagenNetwerkId() == editor->GevraagdNetwerkId())
        return true;
      // An own route reads "(>> name <<) description", one of another database "(name)
      // description".
      editor->VoegNetwerkRegelToe(lijst, "(" + (eigen ? ">> " + database + " <<" : database) + ") " + omschrijving);
      return true;
    }
    case 96:
      if (TNetwerkRouteLijsten* editor = omgeving_->NetwerkRouteEditor()) editor->LeesNetwerkIdsOpnieuw();
      return true;
    case 97:
      if (Data.size() < 5) return true;
      omgeving_->VerwerkVasteRouteStap(static_cast<uint16_t>(BaanNetWoord(Data, 0)),
                                      static_cast<uint16_t>(BaanNetWoord(Data, 2)), Data[4] != 0);
      return true;
    case 100: {
      if (Data.size() < 3) return true;
      // The keys are decimal text, so word 7 looks up "7". Several elements may share an id and
      // each of them takes the state.
      const auto [van, tot] = omgeving_->GeefGedeeldeWissels().equal_range(std::to_string(BaanNetWoord(Data, 0)));
      for (auto it = van; it != tot; ++it)
        if (it->second) it->second->ZetNetwerkStand(static_cast<uint8_t>(Data[2]));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace u_netwerkclient
