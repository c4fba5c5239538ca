#include "u_lok_vertrek.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "U_basis.h"
#include "u_lok_blok.h"
#include "u_lok_diensten.h"
#include "u_lok_positie.h"
#include "u_lok_stop.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"

namespace u_lok {

namespace {

bool InVerhoogdeVoorrang(u_varrdn::TMdiModel* Mdi, TLokRij* Lok) {
  return Mdi && std::find(Mdi->VerhoogdeVoorrang.begin(), Mdi->VerhoogdeVoorrang.end(), Lok) !=
                    Mdi->VerhoogdeVoorrang.end();
}

std::string Minuut(int Waarde) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d", Waarde);
  return buf;
}

bool HeeftVertrekWacht(const TLokRij& r) { return !r.VertrekTijd.empty() || r.Wachttijd != 0; }

// "Vertrek over: ..." for a wait of so many seconds. A waiting train is given
// this text anew in every cycle while its count changes once a second: each
// text is made once per count and seconds setting (all it depends on), and
// copied into the room the train's own text already has. A few counts are
// kept, one for each of the trains that wait at the same time.
struct TVertrekOver {
  int32_t Seconden = 0;
  std::string Tekst;  // no wait gives no text, whatever the setting
};

const std::string& VertrekOverTekst(int32_t Seconden) {
  thread_local std::array<TVertrekOver, 8> teksten{};
  thread_local size_t volgende = 0;
  thread_local uint8_t toonSec = 0;
  if (u_varia::ToonSec != toonSec) {
    teksten = {};
    toonSec = u_varia::ToonSec;
  }
  for (const TVertrekOver& t : teksten)
    if (t.Seconden == Seconden) return t.Tekst;
  TVertrekOver& t = teksten[volgende];
  volgende = (volgende + 1) % teksten.size();
  t.Seconden = Seconden;
  t.Tekst = U_basis::GeefDuurTekst("Vertrek over: ", Seconden, 0);
  return t.Tekst;
}

}  // namespace

void VerwerkWachttijd(TLokRij* Lok) {
  if (!Lok) return;
  TLokRij& r = *Lok;
  // A countdown second that was never armed is due now; comparing the
  // sentinel with the clock would keep it waiting for ever.
  if (r.VolgendeSeconde != u_tick::kNietGewapend && u_varia::TickNu < r.VolgendeSeconde) return;
  if (r.PuntControle) return;
  if (r.Wachttijd <= 0 && r.Wachttijd2 <= 0 && r.VoorwaardeWachttijd <= 0 && r.VertrekTijd.empty()) return;

  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  TLokDiensten& diensten = LokDiensten();
  u_varrdn::TBlok* blok = r.HuidigBlok;
  const bool nietRijden = mdi && mdi->IsNietRijden();
  bool tellen = !nietRijden;
  if (tellen && mdi && mdi->IsNaarOpstelblokken() && blok && blok->IsVrijOpstelblok() &&
      !(blok->BlokType && blok->BlokType->altijdstop))
    tellen = false;
  if (tellen && diensten.IsKoppelStap(r)) {
    tellen = false;
    r.WachtReden = "Wacht op dubbeltractie";
  }

  if (tellen) {
    if (r.VoorwaardeWachttijd > 0) {
      if (!r.HandmatigeStop && r.VoorwaardeWachttijd != kMaxInt) --r.VoorwaardeWachttijd;
    } else {
      if (r.Wachttijd > 0) {
        --r.Wachttijd;
        if (r.Wachttijd == 0) {
          VerwerkVertrek(Lok);
          if (!r.WachtVoorwaardenActief) diensten.ControleerEindeVasteTreinroute(r);
        }
      }
      if (r.Wachttijd2 > 0) --r.Wachttijd2;
    }
  }
  // The next second: exactly 1000 ms on, so that a short delay of the cycle
  // is caught up; after a long pause (or from "not armed") from now.
  if (r.VolgendeSeconde == u_tick::kNietGewapend || u_varia::TickNu - r.VolgendeSeconde > 2000)
    r.VolgendeSeconde = u_varia::TickNu + 1000;
  else
    r.VolgendeSeconde += 1000;

  if (nietRijden) return;
  if (!r.VertrekTijd.empty()) {
    if (!r.PendingActies.empty() && mdi)
      diensten.VoerActiesUit(r, "E", mdi->KlokMinutenTot(static_cast<unsigned char>(r.VertrekTijd[0])),
                             r.WachtVoorwaardenActief);
  } else if (r.Wachttijd > 0) {
    diensten.VoerActiesUit(r, "E", r.Wachttijd, r.WachtVoorwaardenActief);
  }
}

void VerwerkVertrek(TLokRij* Lok) {
  if (!Lok) return;
  TLokRij& r = *Lok;
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  TLokDiensten& diensten = LokDiensten();
  u_varrdn::TBlok* blok = r.HuidigBlok;

  if (HeeftVertrekWacht(r)) {
    TLokRij* verwacht = blok ? blok->VerwachteLok : nullptr;
    if (verwacht && verwacht != Lok && !u_varrdn::LokDiensten->IsRijdend(verwacht, 2) && blok->IsPartnerLangVrij()) {
      // Another train is expected here and stands still: make way.
      r.VertrekTijd.clear();
      r.Wachttijd = 0;
      diensten.OpheffenStop(r);
    } else if (!r.VertrekTijd.empty()) {
      const int minuut = static_cast<unsigned char>(r.VertrekTijd[0]);
      const bool gewist = mdi && mdi->KlokWisAlsZelfdeMinuut(r.VertrekTijd);
      if (!r.VertrekTijd.empty())
        r.WachtReden = "Vertrekt op: " + Minuut(minuut) + " min";
      else if (gewist)
        diensten.ControleerEindeVasteTreinroute(r);
    } else if (r.WachtReden.empty()) {
      r.WachtReden = VertrekOverTekst(r.Wachttijd);
    }
  }

  if (!HeeftVertrekWacht(r)) {
    uint8_t code = 0;
    if (blok && blok->OpstelSpoor && !diensten.RijdtDoorInBlokgroep(r) && mdi)
      code = mdi->OpstelSpoorControleerVertrek(blok->OpstelSpoor, Lok, false, 1, blok);
    r.BlokgroepWacht() = code == 3 || code == 4;
    const int64_t vertrekWacht = blok ? blok->GeefVoorrangNa() : 0;
    if (code != 0) {
      r.WachtReden = BlokDiensten().GeefRedenTekst(blok->OpstelSpoor, code);
      if (r.VoorrangTijd == u_tick::kNietGewapend && !InVerhoogdeVoorrang(mdi, Lok)) {
        if (vertrekWacht > 0) r.VoorrangTijd = u_varia::TickNu + vertrekWacht;
      } else if (r.VoorrangTijd != u_tick::kNietGewapend && u_varia::TickNu > r.VoorrangTijd) {
        if (mdi) mdi->ZetVerhoogdeVoorrang(Lok, false);
        r.VoorrangTijd = u_tick::kNietGewapend;
      }
    } else {
      r.VerplichteStop = false;
      ZetVertrektijd(Lok);
      if (IsOpVasteTreinroute(Lok) && r.VasteRouteStap && r.VasteRouteStap->ExtraVoorrang) {
        if (mdi) mdi->ZetVerhoogdeVoorrang(Lok, false);
      } else {
        r.VoorrangTijd = vertrekWacht != 0 ? u_varia::TickNu + vertrekWacht : u_tick::kNietGewapend;
      }
    }
  }

  if (mdi && mdi->IsNaarOpstelblokken() && blok && blok->IsVrijOpstelblok()) r.WachtReden = "Opstelspoor bereikt!";
  if (r.PuntControle) ControleerPuntBezet(Lok);
}

}  // namespace u_lok
