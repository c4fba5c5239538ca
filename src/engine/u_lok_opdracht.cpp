// The locomotive command and the speed-step arithmetic of a run record.
#include "u_lok_opdracht.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "berichten.h"
#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_tick.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_lok_hulp.h"

namespace u_lok {

namespace {

using namespace u_systemen;

// Command-station kinds (u_varia::DigitaalSysteem).
constexpr uint8_t kEcosProtocol = 17;

// Help context of the warning about a wrong speed table.
constexpr int kHelpSnelheden = 10601;

uint8_t DS() { return u_varia::DigitaalSysteem; }

using hulp::Hoofdletters;

// Systems that must not be flooded: the command waits until NietVoor has passed.
bool MoetWachten(const TLokRij& Rij) {
  if (u_varia::TickNu >= Rij.NietVoor) return false;
  switch (DS()) {
    case kMarklin: return true;
    case kIntellibox: return Rij.IbWacht;
    case kEditsPro: return Hoofdletters(Rij.Protocol) == "EPO";
    case kSrcp: return !Rij.Protocol.empty() && (Rij.Protocol[0] == 'M' || Rij.Protocol[0] == 'm');
    default: return false;
  }
}

// The DINAMO command on a model-car database; false when the step waits for
// a reserved block (then the command is not sent).
bool StuurWdqDinamo(TLokRij& Rij, uint8_t& Stap) {
  int waarde = -1;
  if (u_varia::VexlySnelh) {
    if (Rij.WdqRijstand != 3) {
      waarde = u_varia::VexlyMOpt;
    } else {
      size_t n = 0;
      if (Rij.VolgendBlok)
        n = Rij.GereserveerdeBlokken.size() + 2;
      else if (!Rij.Meldpunten.empty())
        n = 1;
      waarde = n == 0 ? u_varia::VexlyMStop : n == 1 ? u_varia::VexlyM1Bl : n == 2 ? u_varia::VexlyM2Bl
                                                                                   : u_varia::VexlyM3Bl;
    }
  }
  if (Rij.GereserveerdeBlokken.empty() && Rij.VolgendBlok && !Rij.Meldpunten.empty() &&
      Rij.Meldpunten.front() == "Rijden0#0#") {
    Rij.Stap = 1;
    Rij.Bijwerken = true;
    return false;
  }
  if (u_varia::VexlyMassaSim && Stap != 0) {
    Stap = LokDiensten().GeefGewensteStap(Rij);
    Rij.WdqStap = Stap;
  }
  CentraleDiensten().DinLocomotief(Rij.DecoderAdres, Stap, Rij.FunctieTekst.substr(0, Rij.FunctieTekstLengte), waarde,
                                   Rij.Vooruit, Rij.LichtGemeld);
  return true;
}

// The command of one (or two) decoders on the systems other than DINAMO.
void StuurDecoders(TLokRij& Rij, uint8_t Stap, int Vlaggen) {
  std::string extra;
  if (DS() == kLenz && Rij.LenzVlag) {
    extra += std::string(extra.empty() ? "" : "\x1B") + "LENZ:ZETSTAP";
    Rij.LenzVlag = false;
  }
  const size_t lengte = std::min<size_t>(Rij.FunctieTekstLengte, Rij.FunctieTekst.size());
  std::string functies = Rij.FunctieTekst.substr(0, lengte);
  if ((Vlaggen & kRijOpdrachtAltijd) && !functies.empty()) functies = "ALTIJD:" + functies;
  TCentraleDiensten& centrale = CentraleDiensten();
  Rij.Antwoord = centrale.Locomotief(Rij.Protocol, Rij.DecoderAdres, extra, functies, Rij.Vooruit, Rij.LichtGemeld, Stap);
  if (Rij.DecoderAdres2 != 0 && Rij.FunctieTekstLengte < Rij.FunctieTekstLengte2 &&
      Rij.FunctieTekst.size() > lengte) {
    const std::string deel = Rij.FunctieTekst.substr(lengte, size_t{Rij.FunctieTekstLengte2} - lengte);
    centrale.Locomotief(Rij.Protocol, Rij.DecoderAdres2, "", VertaalTweedeDecoderFuncties(deel), Rij.Vooruit, false, 0);
  }
}

// Message 24 to the server: the locomotive's step, light, direction and
// (fixed-step mode) step correction, and its train length, for the PC that
// accepted the locomotive (code 21) and drives it on from there.
void MeldOpdrachtNetwerk(const TLokRij& Rij, uint8_t Stap) {
  int f = (Rij.LichtStand ? 1 : 0) + (Rij.Vooruit ? 2 : 0);
  // The correction -5 .. 10 is sent as 0 .. 15; taken modulo 16 so that the
  // flag byte never goes negative.
  if (Rij.SnelheidsModus == 2) f += (((Rij.StapCorrectie + 5) % 16 + 16) % 16) * 4;
  u_varnet::StuurNaarServer(24, u_varnet::CodeerWoord(Rij.DecoderAdres) + static_cast<char>(Stap) +
                                    static_cast<char>(f) + u_varnet::CodeerWoord(Rij.TreinLengte) +
                                    std::to_string(Rij.NetwerkVolgendePc));
}

int16_t& Sn(TLokRij& Rij, int Stap) { return Rij.Snelheid[static_cast<size_t>(Stap)]; }

// Selectrix: the empty steps from a curve v = A·s / (1 − B·s) through two
// measured points (near 75 and near 30 km/h).
void VulCurve(TLokRij& Rij, int N) {
  int l = 0, o = 0;
  int besteL = -1, besteO = -1;
  for (int s = N; s >= 1; --s) {
    const int afstand = std::abs(Sn(Rij, s) - 75);
    if (besteL < 0 || afstand < besteL) {
      besteL = afstand;
      l = s;
    }
    if (afstand == 0) break;
  }
  for (int s = 1; s <= N; ++s) {
    const int afstand = std::abs(Sn(Rij, s) - 30);
    if (besteO < 0 || afstand < besteO) {
      besteO = afstand;
      o = s;
    }
    if (afstand == 0) break;
  }
  const double m = Sn(Rij, l), r = Sn(Rij, o);
  // Two points at one speed give no curve (the fit would divide by zero);
  // the gap filling completes the table then, as for a single point.
  if (l == o || r == m) return;
  const double B = (l * r - m * o) / (static_cast<double>(l) * o * (r - m));
  const double A = m / l - B * m;
  for (int s = 1; s <= N; ++s) {
    if (Sn(Rij, s) != 0) continue;
    const double noemer = 1 - B * s;
    double v = noemer == 0 ? 100000.0 : A * s / noemer;
    if (!std::isfinite(v)) continue;  // this step stays empty
    const double grens = 999 - N + s;
    if (v < 0 || v > grens) v = grens;
    Sn(Rij, s) = static_cast<int16_t>(std::nearbyint(v));
    if (s >= 2 && Sn(Rij, s - 1) >= Sn(Rij, s)) Sn(Rij, s) = static_cast<int16_t>(Sn(Rij, s - 1) + 1);
  }
}

// Removes speeds that break the rising order; true when any speed is left.
bool RuimOp(TLokRij& Rij, int N) {
  for (int s = 1; s <= N; ++s) {
    if (Sn(Rij, s) >= 1000) Sn(Rij, s) = 0;
    if (s == 1) {
      if (N >= 2 && Sn(Rij, 1) != 0 && Sn(Rij, 2) != 0 && Sn(Rij, 1) >= Sn(Rij, 2)) Sn(Rij, 2) = 0;
    } else if (s == N) {
      if (Sn(Rij, s - 1) >= Sn(Rij, s)) Sn(Rij, s) = 0;
    } else if (Sn(Rij, s) != 0 && Sn(Rij, s - 1) != 0 && Sn(Rij, s - 1) >= Sn(Rij, s)) {
      Sn(Rij, s - 1) = 0;
    }
  }
  for (int s = 1; s <= N; ++s)
    if (Sn(Rij, s) != 0) return true;
  return false;
}

// Fills the empty steps evenly between their neighbours; false when the
// table cannot rise (the table is wrong).
bool VulGaten(TLokRij& Rij, int N) {
  for (int s = 1; s <= N; ++s) {
    if (Sn(Rij, s) != 0) continue;
    const int d = Sn(Rij, s - 1);
    int i = s + 1;
    while (i <= N && Sn(Rij, i) == 0) ++i;
    const int doel = i <= N ? Sn(Rij, i) : (i - s) * 10 + d;
    const int g = (doel - d) / (i - s + 1);
    if (g < 1) return false;
    for (int t = s; t < i; ++t) Sn(Rij, t) = static_cast<int16_t>(d + g * (t - s + 1));
  }
  return true;
}

}  // namespace

std::string VertaalTweedeDecoderFuncties(const std::string& Tekst) {
  std::string uit = Tekst;
  for (size_t i = 0; i < uit.size(); i += 2)
    if (uit[i] >= '0' && uit[i] <= '9') uit[i] = static_cast<char>(uit[i] - '0' + 61);
  return uit;
}

void StuurRijOpdracht(TLokRij* Rij, int Vlaggen) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  if (MoetWachten(r)) {
    r.Zenden = true;
    return;
  }
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  if (mdi) mdi->TelLocOpdracht();
  TCentraleDiensten& centrale = CentraleDiensten();
  TLokDiensten& ld = LokDiensten();
  if (!(mdi && mdi->IsCommunicatieAan()) && !centrale.IsStroomAan()) {
    if (u_varia::CommPort == 0 || u_varia::NoCommPrt) r.Zenden = false;
    return;
  }

  uint8_t stap = r.SnelheidsModus == 2 ? static_cast<uint8_t>(GeefGecorrigeerdeStap(Rij)) : ld.GeefHuidigeStap(r);
  if (stap == 0 && r.StapEenVlag)
    stap = 1;
  else
    r.StapEenVlag = false;

  bool blokkaartGestuurd = false;
  bool blokkaartResultaat = false;
  if (DS() != kDinamo) {
    StuurDecoders(r, stap, Vlaggen);
  } else if (u_varia::IsWdqDatabase) {
    StuurWdqDinamo(r, stap);
  } else {
    if (r.Protocol == "DD" && r.TractieRol == 2 && r.Leider) {
      ZendTractieSnelheid(r.Leider);
    } else if (r.EersteModule) {
      blokkaartResultaat = r.EersteModule->StuurBlokkaart(Rij, nullptr, 0, 0);
      blokkaartGestuurd = true;
    }
    r.Zenden2 = false;
  }

  if (u_varia::NetwerkModus && r.NetwerkVolgendePc != -1) MeldOpdrachtNetwerk(r, stap);
  if (r.Stuurstand) {
    if (Vlaggen & kRijOpdrachtStuurstand) r.StuurstandGezet = true;
    ld.StuurStapNaarStuurstand(r);
  }
  ZendTractieSnelheid(Rij);
  if (blokkaartGestuurd && r.EersteModule) {
    const uint8_t waarde = blokkaartResultaat ? 1 : 0;
    if (u_varia::DinBlokUit > 0) {
      r.DinBlokUitTijd = u_varia::TickNu + u_varia::DinBlokUit;
      r.DinBlokUitWaarde = waarde;
    } else {
      centrale.DinZetBlokUit(static_cast<uint16_t>(std::max<int>(r.EersteModule->Nummer, 0)), waarde);
    }
  }
  r.Zenden = false;

  switch (DS()) {
    case kMarklin:
      // The interface takes the next locomotive command only after its gap.
      r.NietVoor = u_varia::TickNu + u_varia::MarklinMintLoc;
      break;
    case kEcos:
    case kMarklinCs:
    case kEcosProtocol:
      if (r.EcosId != 0 && u_varia::EcosVrijgave != 0 && ld.GeefHuidigeStap(r) == r.GewensteStap)
        r.EcosVrijgaveTijd = u_varia::TickNu + u_varia::EcosVrijgave;
      break;
    case kSrcp:
      if (r.SrcpWacht) {
        r.NietVoor = u_tick::GeefTickCount() + 100;
        r.Zenden = true;
        r.SrcpWacht = false;
      }
      break;
    default:
      break;
  }
  if ((DS() == kIntellibox || DS() == kLoconet) && r.Antwoord == "NOKE" && u_varia::CommPort != 0 &&
      !u_varia::NoCommPrt)
    r.Zenden = true;
}

void ZendTractieSnelheid(TLokRij* Rij) {
  if (!Rij || Rij->TractieRol != 1 || Rij->Tractie.empty() || !u_varia::BesturingLoopt) return;
  TLokDiensten& ld = LokDiensten();
  const int kmh = GeefStapSnelheid(Rij, ld.GeefHuidigeStap(*Rij));
  for (TLokRij* gekoppeld : Rij->Tractie)
    if (gekoppeld) ld.ZetTractieStap(*gekoppeld, kmh, Rij->LichtStand);
}

uint8_t BepaalStapBijSnelheid(const TLokRij* Rij, int Kmh, bool NietBoven) {
  if (!Rij) return 0;
  // Walk the steps from 0 up (never beyond the table); a later step wins a
  // tie, an exact match ends the walk, and with NietBoven the first faster
  // step ends it too.
  const int hoogste = std::min(GeefAantalStappen(Rij), static_cast<int>(Rij->Snelheid.size()) - 1);
  int beste = 0;
  int besteAfstand = -1;
  for (int stap = 0; stap <= hoogste; ++stap) {
    const int snelheid = Rij->Snelheid[static_cast<size_t>(stap)];
    if (NietBoven && snelheid > Kmh) break;
    const int afstand = std::abs(snelheid - Kmh);
    if (besteAfstand < 0 || afstand <= besteAfstand) {
      beste = stap;
      besteAfstand = afstand;
    }
    if (afstand == 0) break;
  }
  if (Kmh != 0 && beste < 1) beste = 1;
  return static_cast<uint8_t>(beste);
}

int GeefGecorrigeerdeStap(TLokRij* Rij) {
  if (!Rij) return 0;
  TLokRij& r = *Rij;
  const int huidig = LokDiensten().GeefHuidigeStap(r);
  if (r.SnelheidsModus != 2) {
    r.CorrectieTekst.clear();
    return huidig;
  }
  int s = huidig;
  if (s >= 1 && r.StapCorrectie != 0) s = std::clamp(s + r.StapCorrectie, 1, std::max(1, GeefAantalStappen(Rij)));
  r.CorrectieTekst = s == huidig ? std::string() : "Na correctie(s): " + std::to_string(s);
  if (DS() == kDinamo && r.Protocol != "DD" && s >= 1 && s <= u_varia::MaxSnelheidsStap &&
      s < static_cast<int>(r.Snelheid.size()))
    s = r.Snelheid[static_cast<size_t>(s)];
  return s;
}

void ControleerSnelheden(TLokRij* Rij) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  const int N = std::clamp(GeefAantalStappen(Rij), 0, 31);

  int hoogste = 0;
  for (int s = N; s >= 1; --s)
    if (Sn(r, s) != 0) {
      hoogste = s;
      break;
    }
  r.GemiddeldPerStap = hoogste ? static_cast<double>(Sn(r, hoogste)) / hoogste : 0;

  if ((DS() == kSelectrix || DS() == kSelectrix2000) && hoogste) VulCurve(r, N);
  const bool over = RuimOp(r, N);
  const bool fout = over && !VulGaten(r, N);
  if (over && !fout) return;

  // No usable table: a straight one from 0 to 100 km/h.
  const int n = N == 0 ? 31 : N;
  std::string overzicht;
  for (int s = 0; s <= n; ++s) {
    if (s >= 1) overzicht += "\nStap " + std::to_string(s) + " = " + std::to_string(Sn(r, s)) + " km/uur";
    Sn(r, s) = static_cast<int16_t>(std::nearbyint(100.0 / n * s));
  }
  if (!fout) return;
  const int antwoord = platform::Bericht("De snelheden bij locomotief " + r.Naam +
                                             " zijn onjuist vastgelegd. Verander dit in onderhouden "
                                             "locomotieven!\nWil jij de berekende lijst zien?",
                                         platform::BerichtSoort::Waarschuwing, platform::mbYesNo, kHelpSnelheden);
  if (antwoord == platform::mrYes)
    platform::Bericht("Overzicht berekende snelheden:\n" + overzicht, platform::BerichtSoort::Fout);
}

void BepaalLichtModus(TLokRij* Rij) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  r.LichtAan = r.LichtAansturen && (LokDiensten().MagKeren(r, r.HuidigBlok) || r.TrekDuw || r.TractieRol != 0);
  if (!r.LichtAan) r.LichtModus = (r.LichtAansturen || r.LichtFunctie) ? 0 : 3;
}

}  // namespace u_lok
