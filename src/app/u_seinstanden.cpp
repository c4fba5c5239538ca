// The signal step of the control cycle: every controlled signal gets its
// aspect from the blocks, the routes and the trains (BepaalSeinstanden); in
// a model-car database the road-crossing light controls run their timed
// macros instead and hand their colours to the signals of their blocks
// (VerwerkVerkeerslichten).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Sein.h"
#include "U_basis.h"
#include "u_lok_automatisch.h"
#include "u_lok_claim.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_lok_vasteroute.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfil_tabel.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_groep.h"
#include "u_seinstanden.h"

namespace u_seinstanden {

using u_lok::TLokRij;
using u_varrdn::TBlok;
using u_varrdn::TSeinBesturing;
using u_varrdn::TTweeRichtingsGroep;
using Wissels::TSein;
using Wissels::TSeinStand;

namespace {

// ---- Signal aspects ------------------------------------------------------

// The train is about to run from Van into Naar (its path, the waits for the
// network and for a crossing included).
bool GaatVanNaar(TLokRij* L, TBlok* Van, TBlok* Naar) { return u_lok::IsBlokpaarVanLok(L, Van, Naar, false); }

// A wait in the block that has not run out (a wait not armed is none).
bool WachtNog(const TLokRij* L) {
  return L->WachtEinde != u_tick::kNietGewapend && L->WachtEinde > u_varia::TickNu;
}

// The train will not go on past its reservation now: it runs on, has no
// destination while driving by destination, or may not depart.
bool BlijftStaan(u_varrdn::TMdiModel& Model, TLokRij* L) {
  return u_lok::GeefDoorrijden(L) || (Model.IsVolgensBestemming() && !u_lok::GeefBestemming(L)) ||
         !u_lok::MagVertrekken(*L);
}

// The working values of one signal's decision.
struct TSeinBeslissing {
  TSeinStand A = Wissels::ssOnveilig;
  TBlok* T = nullptr;      // the target
  TBlok* R = nullptr;      // the block at which a route opened the signal
  TLokRij* L = nullptr;    // the train the signal concerns
  bool V = false;          // clear for that train
  int P = 0;               // the speed shown
  bool F = true;           // the speed holds whatever the signal ahead shows
  bool M1 = false, M2 = false, M3 = false;
};

// The decision on clear for a signal that is clear by default (or a
// blinking signal running with its two-direction group).
void BeslisNormaalVeilig(u_varrdn::TMdiModel& Model, const TSeinBesturing& C, TSeinBeslissing& d) {
  const std::vector<TBlok*>& doelen = C.Blokken;
  if (doelen.empty()) {
    d.A = Wissels::ssVeilig;
  } else if (doelen.size() == 1 && doelen[0]) {
    d.T = doelen[0];
    d.A = Wissels::ssVeilig;
    if (!d.T->IsVrij()) {
      d.A = Wissels::ssOnveilig;
      if (d.L && GaatVanNaar(d.L, C.Blok, d.T)) {
        d.A = Wissels::ssVeilig;
        d.V = true;
      }
    } else if (d.L && u_lok::GeefLaatsteGereserveerdBlok(d.L) == C.Blok && BlijftStaan(Model, d.L)) {
      d.A = Wissels::ssOnveilig;
    }
  } else if (d.R) {
    d.A = Wissels::ssVeilig;
    d.V = true;
  } else {
    for (TBlok* doel : doelen) {
      if (!doel) continue;
      d.T = doel;
      if (doel->IsVrij()) {
        if (C.Blok && doel->KiesWisselstraat(C.Blok, 2, nullptr)) {
          d.A = d.L && u_lok::GeefDoorrijden(d.L) ? Wissels::ssOnveilig : Wissels::ssVeilig;
          break;
        }
      } else if (d.L && GaatVanNaar(d.L, C.Blok, doel)) {
        d.A = Wissels::ssVeilig;
        d.V = true;
        break;
      }
    }
  }
  if (d.A == Wissels::ssVeilig && d.T && C.Blok && C.Blok->SeinBlok == d.T) d.A = Wissels::ssOnveilig;
  if (d.A == Wissels::ssVeilig && !d.L && C.Blok && !C.Blok->IsVrijOfLos() && !d.V) d.A = Wissels::ssOnveilig;
}

// The decision on clear for a signal that is at danger by default: it clears
// for a route or for a train about to run into one of its targets.
void BeslisNormaalOnveilig(const TSeinBesturing& C, TBlok* RouteDoel, TSeinBeslissing& d) {
  if (d.R) {
    d.A = Wissels::ssVeilig;
    d.T = RouteDoel;
    d.V = true;
    return;
  }
  if (!d.L) return;
  for (TBlok* doel : C.Blokken) {
    if (!doel || !GaatVanNaar(d.L, C.Blok, doel)) continue;
    if (C.Blok && C.Blok->SeinBlok == doel) return;
    d.T = doel;
    d.A = Wissels::ssVeilig;
    d.V = true;
    return;
  }
}

// The signal ahead: the departure signal of the target, the next main signal
// of the layout, the route's signal, or the signal of a network target.
TSein* ZoekVolgendSein(const TSein& S, TBlok* B, TBlok* T) {
  if (T && T->VertrekSein) return T->VertrekSein;
  if (S.GekoppeldSein) return S.GekoppeldSein;
  if (B && B->RouteSein) return B->RouteSein;
  if (T && T->Netwerk) return T->Sein;
  return nullptr;
}

// What a clear signal shows: the route's speed and marks, and the picture
// that goes with the signal ahead (or without one).
void BepaalBeeld(TSeinBesturing& C, TSeinBeslissing& d) {
  TSein& S = *C.Sein;
  TBlok* B = d.R ? d.R : C.Blok;
  TBlok* T = d.T;
  if (!d.V && d.L && !(u_lok::IsAutomatisch(d.L) && u_lok::IsBlokpaarVoorSein(d.L, B, T))) {
    d.A = Wissels::ssOnveilig;
    return;
  }
  if (B && !(d.L && B == u_lok::GeefHuidigBlok(d.L) && T != u_lok::GeefVolgendBlok(d.L))) {
    if (B->RouteSnelheid > 0) {
      d.P = B->RouteSnelheid;
      d.F = B->RouteSnelheidVlag;
    }
    if (C.VolgendSein && C.VolgendSein->SnelheidsLimiet == d.P && S.HeeftStandSoort3()) d.P = 0;
    if (B->GeefMaxSnelheid() <= d.P && S.HeeftStandSoort0()) d.P = 0;
    if (B->RouteVlag1) d.M1 = true;
    if (B->RouteVlag2) d.M2 = d.M3 = true;
  }
  TSein* N = ZoekVolgendSein(S, B, T);
  if (N) {
    const bool volgendOpen = N->SeinStand != Wissels::ssOnveilig;
    if (volgendOpen) d.M2 = false;
    if (d.P > 0 && !d.F && volgendOpen) d.P = 0;
    C.VolgendSein = N;
    N->ZetVoorgaandSein(&S);
    if ((T && S.HeeftMeerDanTweeStanden() && T->IsOnbeveiligd()) || (B && S.HeeftStandSoort0() && B->Vastgezet)) {
      S.KiesOnbeveiligdeStand();
      d.A = Wissels::ssBeperkt;
    } else if (T && S.HeeftMeerDanTweeStanden() && S.HeeftStandSoort3() && T->BelgischKopspoor) {
      S.ZetKopspoor();
      d.A = Wissels::ssBeperkt;
    } else if (S.HeeftStandSoort1()) {
      S.ZetVolgendHp(N->GeefHpWaarde());
    } else if (S.HeeftStandSoort4()) {
      S.ZetVolgendBeeldId(N->GeefGetoondBeeldId());
    } else if (S.HeeftStandSoort5()) {
      S.ArmseinVolgend = N->GeefStandVanBeeld();
    } else {
      S.KiesBeeldNaVolgend(N->GeefBeeldVoorVoorgaand(&S));
      if (S.HeeftStandSoort3() && N->HeeftStandSoort3() && S.Tegenspoor != N->Tegenspoor) d.M1 = true;
    }
  } else if (S.HeeftMeerDanTweeStanden()) {
    if (u_varia::SeinExtra > 0) {
      if (!S.HeeftStandSoort1()) d.A = Wissels::ssBeperkt;
      if (S.HeeftStandSoort2()) S.KiesBeeldNaVolgend(S.GeefBeeldVoorVoorgaand(&S));
    }
    if (S.HeeftStandSoort1()) S.ZetVolgendHp(0);
    if (T) {
      if (T->IsOnbeveiligd())
        S.KiesOnbeveiligdeStand();
      else if (T->BelgischKopspoor && S.HeeftStandSoort3())
        S.ZetKopspoor();
    }
  }
  if ((S.HeeftStandSoort1() || S.HeeftStandSoort4()) && B && B->Vastgezet) {
    if (S.HeeftStandSoort4()) {
      d.A = Wissels::ssOnveilig;
    } else {
      S.KiesOnbeveiligdeStand();
      d.A = Wissels::ssBeperkt;
    }
  }
}

void BepaalSeinstand(u_varrdn::TMdiModel& Model, TSeinBesturing& C) {
  TSein& S = *C.Sein;
  if (S.IsActiefSoort145() || S.HandBesturing) return;
  TSeinBeslissing d;
  if (S.StraatOpen) {
    S.SetSeinStand(S.SeinStand);
    return;
  }
  if (S.IsActiefSoort0()) {
    S.SetSeinStand(static_cast<TSeinStand>(S.GeefArmseinStraatStand()));
    return;
  }
  // The train the signal concerns.
  TBlok* routeDoel = nullptr;
  if (C.Blok && !C.Blokken.empty()) {
    d.L = C.Blok->Lok;
  } else {
    d.R = S.Blok;
    if (d.R && d.R->Lok) {
      d.L = d.R->Lok;
      routeDoel = C.VolgendBlok;
    } else {
      d.R = nullptr;
    }
    if (C.Blokken.empty() && d.R) d.V = true;
  }
  if (d.L && std::find(Model.LokRijen.begin(), Model.LokRijen.end(), d.L) == Model.LokRijen.end()) d.L = nullptr;

  // The decision on clear.
  const bool tegen = u_varia::SeinRdVerkrd && TTweeRichtingsGroep::IsTegen(&C);
  const bool wacht =
      d.L && (WachtNog(d.L) || (C.Blok && !u_lok::IsStartKlaar(d.L) && u_lok::GeefHuidigBlok(d.L) == C.Blok));
  if (!tegen && !wacht) {
    if (C.StandaardVeilig() || (TTweeRichtingsGroep::IsMee(&C) && S.HeeftStandSoort3() && S.Tegenspoor))
      BeslisNormaalVeilig(Model, C, d);
    else
      BeslisNormaalOnveilig(C, routeDoel, d);
  }
  if (Model.IsNietRijden() && !d.V) d.A = Wissels::ssOnveilig;
  if (d.A == Wissels::ssVeilig) BepaalBeeld(C, d);

  // What the signal shows besides its aspect.
  S.SnelheidsLimiet = static_cast<uint16_t>(std::clamp(d.P, 0, 0xFFFF));
  if (d.M1) S.ZetKeper();
  S.ZetToonFahrbegriff(d.M2);
  if (d.M3) S.ZetBlokVlag();
  S.SetSeinStand(d.A);
}

// ---- Road-crossing lights ------------------------------------------------
// The run-time state of a crossing control lives in the record's run fields.

int64_t& KpVolgende(u_varfil::TFileKpnt& K) { return K.getallen[0]; }
int64_t& KpStatus(u_varfil::TFileKpnt& K) { return K.getallen[1]; }
std::string& KpRestMacro(u_varfil::TFileKpnt& K) { return K.teksten[0]; }
std::string& KpFase(u_varfil::TFileKpnt& K) { return K.teksten[1]; }
std::string& KpMasker(u_varfil::TFileKpnt& K) { return K.teksten[2]; }
bool& KpEersteKeer(u_varfil::TFileKpnt& K) { return K.vrij; }
bool& KpVlag1(u_varfil::TFileKpnt& K) { return K.vlaggen[0]; }
bool& KpVlag2(u_varfil::TFileKpnt& K) { return K.vlaggen[1]; }

// Colours handed to the blocks (aspect values of TBlok::ZetSeinStand).
constexpr uint8_t kKleurRust = 0;          // also the colour of a fresh start
constexpr uint8_t kKleurGroen = 1;
constexpr uint8_t kKleurUit = 2;
constexpr uint8_t kKleurRustOranje = 3;
constexpr uint8_t kKleurOranje = 4;
constexpr int64_t kEersteStapMs = 1000;
constexpr int kGeenGetalDuur = 10;   // s, for a duration that is no number

// The number of a three-digit group; Anders when it is no number.
int GroepGetal(const std::string& Tekst, int Anders) {
  const std::string g = Tekst.substr(0, 3);
  if (g.empty() || !std::all_of(g.begin(), g.end(), [](char c) { return c >= '0' && c <= '9'; })) return Anders;
  return std::stoi(g);
}

// The colour a line shows while Lengte characters of its groups are left.
uint8_t KleurBijFase(size_t Lengte) {
  if (Lengte >= 10) return kKleurRustOranje;
  if (Lengte >= 7) return kKleurGroen;
  if (Lengte >= 4) return kKleurOranje;
  return kKleurRust;
}

std::array<TBlok*, 4> OverwegBlokken(u_varrdn::TMdiModel& Model, u_varfil::TFileKpnt& K) {
  std::array<TBlok*, 4> blokken{};
  const std::array<int32_t, 4> ids{K.blokid1, K.blokid2, K.blokid3, K.blokid4};
  for (size_t k = 0; k < ids.size(); ++k) {
    if (ids[k] == 0) continue;
    blokken[k] = Model.ZoekBlok(ids[k]);
    // The block follows the flags of the crossing that covers it.
    if (blokken[k] && !blokken[k]->Overweg) blokken[k]->Overweg = &K;
  }
  return blokken;
}

void VerwerkVerkeerslicht(u_varrdn::TMdiModel& Model, u_varfil::TFileKpnt& K) {
  const std::array<TBlok*, 4> blokken = OverwegBlokken(Model, K);
  if (u_tick::GeefTickCount() > KpVolgende(K)) {
    uint8_t kleur;
    bool alle;
    if (KpEersteKeer(K)) {
      kleur = kKleurRust;
      KpVolgende(K) = u_tick::GeefTickCount() + kEersteStapMs;
      KpEersteKeer(K) = false;
      alle = true;
    } else {
      const u_varfil::TFileAclo* uitActie =
          K.acloiduit != 0 ? u_varfil::ZoekRecord(K.acloiduit, u_varfil::LijstAclo) : nullptr;
      const bool uit = uitActie && uitActie->waarde;
      std::string& fase = KpFase(K);
      if (fase.empty() && !uit && (KpStatus(K) == 0 || KpStatus(K) == 3)) {
        KpStatus(K) = 0;
        if (KpRestMacro(K).empty()) KpRestMacro(K) = K.regelsmacro;
        const std::string regel = U_basis::KnipEersteItem(KpRestMacro(K), "|");
        KpMasker(K) = regel.substr(0, 4);
        fase = regel.size() > 4 ? regel.substr(4) : std::string();
      }
      // Zero groups are skipped, but never the last one.
      while (fase.size() >= 6 && GroepGetal(fase, 0) == 0) fase.erase(0, 3);
      if (!fase.empty()) {
        kleur = KleurBijFase(fase.size());
        KpVolgende(K) = u_tick::GeefTickCount() + static_cast<int64_t>(GroepGetal(fase, kGeenGetalDuur)) * 1000;
        fase.erase(0, 3);
      } else {
        kleur = kKleurUit;
        if (KpStatus(K) == 0) KpStatus(K) = 1;
        if (!uit) {
          if (KpStatus(K) == 1) {
            kleur = kKleurOranje;
            KpVolgende(K) = u_tick::GeefTickCount() + static_cast<int64_t>(K.tijduitgeel) * 1000;
            KpStatus(K) = 2;
          } else if (KpStatus(K) == 2) {
            kleur = kKleurRust;
            KpVolgende(K) = u_tick::GeefTickCount() + static_cast<int64_t>(K.tijduitrust) * 1000;
            KpStatus(K) = 3;
            KpRestMacro(K).clear();
          }
        }
      }
      alle = (uit || KpStatus(K) != 0) && fase.empty();
    }
    for (size_t k = 0; k < blokken.size(); ++k)
      if (blokken[k] && (alle || (k < KpMasker(K).size() && KpMasker(K)[k] == 'j'))) blokken[k]->ZetSeinStand(kleur);
  }
  bool vlag1 = false;
  bool eigen = true;
  for (TBlok* b : blokken) {
    if (!b) continue;
    if (b->IsLokFunctieVrij()) vlag1 = true;
    if (!b->IsVanEigenLok()) eigen = false;
  }
  KpVlag1(K) = vlag1;
  KpVlag2(K) = vlag1 && eigen;
  for (TBlok* b : blokken)
    if (b) b->ZetOverwegStand();
}

}  // namespace

void TSeinstanden::BepaalSeinstanden() {
  for (TTweeRichtingsGroep* g : model_.TweeRichtingsGroepen)
    if (g) g->Bepaal();
  for (TSeinBesturing* c : model_.SeinBesturingen)
    if (c && c->Sein) BepaalSeinstand(model_, *c);
}

void TSeinstanden::VerwerkVerkeerslichten() {
  if (!u_varfil::LijstKpnt) return;
  for (int i = 0; i < u_varfil::LijstKpnt->Count(); ++i)
    if (u_varfil::TFileKpnt* k = u_varfil::LijstKpnt->Records(i)) VerwerkVerkeerslicht(model_, *k);
}

void TSeinstanden::ResetOverwegen() {
  if (!u_varfil::LijstKpnt) return;
  for (int i = 0; i < u_varfil::LijstKpnt->Count(); ++i) {
    u_varfil::TFileKpnt* k = u_varfil::LijstKpnt->Records(i);
    if (!k) continue;
    KpEersteKeer(*k) = true;
    KpRestMacro(*k).clear();
    KpFase(*k).clear();
    KpMasker(*k).clear();
    KpVolgende(*k) = 0;
    KpStatus(*k) = 0;
    KpVlag1(*k) = false;
    KpVlag2(*k) = false;
  }
}

void TSeinstanden::ZetSeinVolgendBlok(::Wissels::TSein* Sein, u_varrdn::TBlok* Blok) {
  if (!Sein) return;
  for (TSeinBesturing* c : model_.SeinBesturingen)
    if (c && c->Sein == Sein) c->VolgendBlok = Blok;
}

}  // namespace u_seinstanden
