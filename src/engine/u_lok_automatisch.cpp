// Automatic running on and off, the running and busy questions, and the
// start of an automatic journey.
#include "u_lok_automatisch.h"

#include <algorithm>

#include "U_basis.h"
#include "u_lok_blok.h"
#include "u_lok_diensten.h"
#include "u_lok_inbehandeling.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_lok_vasteroute.h"
#include "u_varfil_overig.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_willekeur.h"

namespace u_lok {

namespace {

using namespace u_systemen;

constexpr uint8_t kDecoderStappen = 2;   // RijdenMet: the locomotive runs on decoder steps

u_varrdn::TMdiModel* Mdi() { return u_varrdn::f_mdi; }

bool CommunicatieAan() { return Mdi() && Mdi()->IsCommunicatieAan(); }

void SchakelAan(TLokRij& r, bool PolariteitOok) {
  TLokDiensten& ld = LokDiensten();
  r.StatusbalkTekst.clear();
  r.BlokAfstand = 0;
  r.BlokTijd = 0;
  r.VirtueelAfstand = -1.0;
  r.StapLimiet = 255;
  r.VolgendeLocUitlezing = u_tick::kNietGewapend;
  r.RegelBlok = nullptr;
  r.RegelVlag = false;
  if (u_varia::BlokSysteem) ld.BepaalBlokPolariteit(r, GeefBestemming(&r), PolariteitOok);
  if (u_varrdn::TMdiModel* mdi = Mdi(); mdi && !mdi->StandHerstellen()) {
    mdi->ZetVerhoogdeVoorrang(&r, false);  // at the end
    if (r.HuidigBlok) mdi->BlokStopKnipperen(r.HuidigBlok);
  }
  if (u_varia::DigitaalSysteem == kMassoth && r.MassothStatus == 0 && CommunicatieAan())
    Mdi()->MassothLocOpdracht(r.DecoderAdres, true);
}

void SchakelUit(TLokRij& r, bool RouteVerwijderen) {
  TLokDiensten& ld = LokDiensten();
  r.VerplichteStop = false;
  r.AutomatischeStop = false;
  ZetVertrektijd(&r);
  r.HandmatigeStop = false;
  r.Versturen() = true;
  // The braking measurement of the speed choice starts again.
  r.RemStand1 = 0;
  r.RemStand2 = 0;
  r.RemWaarde = 2147483647.0;
  r.RemTeller = 0;
  r.RegelVlag = false;
  r.NaHerstel = false;
  if (!r.BlokModuleKeten().empty()) {
    ld.WisBlokModuleKeten(r);
    ld.StartBlokModuleKeten(r);
  }
  r.StapEenVlag = false;
  // A trailing unit is never read back; any other locomotive at once.
  r.VolgendeLocUitlezing = r.TractieRol == kVolgLoc ? u_tick::kNietGewapend : 0;
  ZetNaarBlok(&r, nullptr, false);
  if (r.VasteRoute) BeeindigVasteTreinroute(r, RouteVerwijderen ? kRouteVerwijderen : 0);
  VerwijderUitVoorrang(&r);
  for (auto* lijst : {&r.VirtuelePunten, &r.VirtueleSnelheidspunten}) {
    for (auto& punt : *lijst) ld.VrijgevenVirtueelPunt(r, punt.get());
    lijst->clear();
  }
  if (r.Handregelaar && r.Handregelaar->handtype != 1 && r.Handregelaar->handtype != 3) r.HandGewijzigd = true;
  if (u_varia::DigitaalSysteem == kMassoth && r.MassothStatus == 1 && CommunicatieAan() && !r.RijVenster &&
      Mdi()->GeefRijvensterLok() != &r)
    Mdi()->MassothLocOpdracht(r.DecoderAdres, false);
}

// The block passes the filter for the locomotive (Streng: it must be free too).
bool Past(TLokRij& r, u_varrdn::TBlok* Blok, bool Streng, const std::string& Uitgesloten) {
  TLokDiensten& ld = LokDiensten();
  if (ld.HeeftBovenleidingNodig(r) && !Blok->Bovenleiding) return false;
  if (!ld.ControleerBlokVerbod(r, Blok, r.HuidigBlok, 0, nullptr)) return false;
  if (BlokDiensten().GeefVrijeLengteLok(Blok, r) < ld.GeefTreinlengte(r)) return false;
  if (Streng && !Blok->IsVrij()) return false;
  return U_basis::ZoekItem(Uitgesloten, std::to_string(Blok->Id)) == 0;
}

// The preferred fixed route by its network numbers: the first route with
// NetNummer1, else the last with NetNummer2; routes without a number never.
u_varfil::TFileDvhe* ZoekVoorkeurRoute(uint16_t NetNummer1, uint16_t NetNummer2) {
  if ((NetNummer1 == 0 && NetNummer2 == 0) || !u_varfil::LijstDvhe) return nullptr;
  u_varfil::TFileDvhe* tweede = nullptr;
  for (int i = 0; i < u_varfil::LijstDvhe->Count(); ++i) {
    u_varfil::TFileDvhe* route = u_varfil::LijstDvhe->Records(i);
    if (!route || route->netwerkid == 0) continue;
    if (route->netwerkid == NetNummer1) return route;
    if (route->netwerkid == NetNummer2) tweede = route;
  }
  return tweede;
}

}  // namespace

void ZetAutomatisch(TLokRij* Rij, bool Aan, bool PolariteitOok, bool RouteVerwijderen) {
  if (!Rij || Aan == Rij->Automatisch) return;
  TLokRij& r = *Rij;
  r.Automatisch = Aan;
  r.FunctiesGewijzigd = true;
  // Shunting ends, unless automatic running goes off while a shunting train
  // type is set and the locomotive drives by its km/h table.
  if (r.TractieRol != kVolgLoc && r.Rangeren &&
      (Aan || u_varia::Rangeer == 0 || r.SnelheidsModus == kDecoderStappen)) {
    r.Rangeren = false;
    LokDiensten().ZetTreintype(r, r.TreintypeLok);
  }
  if (Aan) {
    SchakelAan(r, PolariteitOok);
  } else {
    SchakelUit(r, RouteVerwijderen);
  }
}

bool IsRijdend(TLokRij* Rij, int Soort) {
  if (!Rij || Soort < 0 || Soort > 2) return false;
  if (Soort == 1 && Rij->IsRijdendBewaard) return false;
  const bool rijdend = Rij->VolgendBlok || Rij->Stap != 0 || (!Rij->StopReeks.empty() && Rij->StopReeksFase != 0);
  if (Soort == 0) Rij->IsRijdendBewaard = rijdend;
  return rijdend;
}

bool IsBezig(const TLokRij* Rij) {
  if (!Rij) return false;
  return Rij->Stap > 0 || (!Rij->StopReeks.empty() && !Rij->PuntControle);
}

std::vector<u_varrdn::TBlok*> GeefBereikbareBlokken(const u_varrdn::TBlok* Blok) {
  // The next blocks of the block's exits, whichever block the train came
  // from, each once, in the order of the entries and their exits.
  std::vector<u_varrdn::TBlok*> blokken;
  if (!Blok) return blokken;
  for (const auto& herkomst : Blok->Herkomsten) {
    if (!herkomst) continue;
    for (const auto& uitgang : herkomst->Uitgangen)
      if (uitgang && uitgang->Naar && std::find(blokken.begin(), blokken.end(), uitgang->Naar) == blokken.end())
        blokken.push_back(uitgang->Naar);
  }
  return blokken;
}

bool StartAutomatischRijden(TLokRij* Rij, uint16_t NetNummer1, uint16_t NetNummer2, const std::string& Uitgesloten) {
  if (!Rij) return false;
  TLokRij& r = *Rij;
  const std::vector<u_varrdn::TBlok*> kandidaten = GeefBereikbareBlokken(r.HuidigBlok);

  u_varfil::TFileDvhe* voorkeur = ZoekVoorkeurRoute(NetNummer1, NetNummer2);
  r.VolgendeVasteTreinroute = voorkeur ? voorkeur->id : 0;
  if (voorkeur && std::none_of(r.VasteRoutes.begin(), r.VasteRoutes.end(),
                               [voorkeur](const auto& item) { return item.Route == voorkeur; })) {
    r.VasteRoutes.push_back({std::to_string(voorkeur->id), voorkeur});
    LokDiensten().SchrijfVasteTreinroutes(r);
    r.FunctiesGewijzigd = true;
  }

  auto filter = [&](bool Streng) {
    std::vector<u_varrdn::TBlok*> lijst;
    for (u_varrdn::TBlok* b : kandidaten)
      if (Past(r, b, Streng, Uitgesloten)) lijst.push_back(b);
    return lijst;
  };
  std::vector<u_varrdn::TBlok*> lijst;
  if (!voorkeur) lijst = filter(true);
  if (lijst.empty()) lijst = filter(false);
  if (lijst.empty()) return false;

  u_varrdn::TBlok* gekozen = nullptr;
  if (voorkeur) {
    auto it = std::find_if(lijst.begin(), lijst.end(),
                           [voorkeur](u_varrdn::TBlok* b) { return b->Id == voorkeur->eersteblok; });
    if (it != lijst.end()) gekozen = *it;
  }
  if (!gekozen) gekozen = lijst[static_cast<size_t>(u_willekeur::Random(static_cast<int>(lijst.size())))];
  ZetNaarBlok(&r, gekozen, false);
  // Setting the destination switches automatic running on only for a
  // locomotive that starts by itself; a start asked for here always does.
  if (!r.Automatisch) LokDiensten().ZetAutomatisch(r, true, 0, true);
  r.FunctiesGewijzigd = true;
  return true;
}

bool IsStartKlaar(const TLokRij* Rij) {
  if (!Rij) return false;
  const TLokRij& r = *Rij;
  if (!r.RouteGezet || r.HccmOpstelSelectie || (r.OverwegTijd != u_tick::kNietGewapend && r.OverwegTijd > u_varia::TickNu) || r.NetwerkWacht || r.PuntControle)
    return false;
  // The operator is being asked about this loco ("Wis blokgegevens").
  if (IsInBehandeling(Rij)) return false;
  if (u_varia::NetwerkModus && r.VolgendBlok) {
    const u_varrdn::TBlok* b = r.VolgendBlok;
    if (b->NetwerkBezet && r.NetwerkStatus != 2) return false;
    if (r.WachtOpKruising) return false;
  }
  return true;
}

bool HeeftRijdoel(const TLokRij* Rij) {
  if (!Rij || !Rij->VorigBlok || Rij->VasteRoute) return false;
  return GeefBestemming(Rij) != nullptr;
}

void VerwijderUitVoorrang(TLokRij* Rij) {
  u_varrdn::TMdiModel* mdi = Mdi();
  if (!Rij || !mdi) return;
  auto& lijst = mdi->VerhoogdeVoorrang;
  if (std::erase(lijst, Rij) == 0) return;
  mdi->MaakVoorrangMelding(Rij, "uit");
}

}  // namespace u_lok
