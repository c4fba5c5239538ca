// Multiple traction: coupling and uncoupling, the role, taking over a
// position, restoring the coupling and the traction text.
#include "u_lok_tractie.h"

#include <algorithm>
#include <utility>

#include "U_basis.h"
#include "ansi.h"
#include "u_lok_diensten.h"
#include "u_lok_klein.h"
#include "u_lok_later.h"
#include "u_lok_lsav.h"
#include "u_lok_richting.h"
#include "u_lok_rij.h"
#include "u_lok_stappen.h"
#include "u_lok_stoppen.h"
#include "u_lok_vasteroute.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace u_lok {

const char* const kTractieBlokgegevensVerwijderd =
    "De blokgegevens zijn verwijderd. Je moet eventueel wel weer bekend te maken waar de locomotieven zich "
    "bevinden.";

namespace {

constexpr uint8_t kTrStapKoppelen = 11;
constexpr int kTrMaxLengte = 999;
// Room for four units at three characters each, two for the address and one for the state byte.
constexpr size_t kTrTekstLengte = 12;

// Accepts a leader, a unit or a lone locomotive; one without a leader comes back itself, so the
// result is null only for a null argument.
TLokRij* TrLeider(TLokRij* Lok) { return Lok->TractieRol == 2 && Lok->Leider ? Lok->Leider : Lok; }

// The light choice of a coupling text: 1 both directions, 2 none, 3 only the
// current direction, 4 only the other one.
void TrZetLichtKeuze(TLokRij& Lok, int Keuze) {
  uint8_t modus = 0;
  switch (Keuze) {
    case 1: modus = 0; break;
    case 2: modus = 3; break;
    // Choices 3 and 4 are relative to the direction at this moment: choice 3 gives mode 1 while
    // running forward and mode 2 while reversing. A choice outside 1 to 4 leaves the lights
    // untouched.
    case 3: modus = Lok.Vooruit ? 1 : 2; break;
    case 4: modus = Lok.Vooruit ? 2 : 1; break;
    default: return;
  }
  Lok.LichtModus = modus;
  LokDiensten().BepaalLichtModus(Lok);
  LokDiensten().ZetLicht(Lok, Lok.LichtAan);
}

// A missing item or one that is not a number counts as 0, which the callers take as "no choice
// made".
int TrGetal(const std::vector<std::string>& Items, size_t Index) {
  if (Index >= Items.size()) return 0;
  try {
    return static_cast<int>(platform::StriktGetal(Items[Index]));
  } catch (const std::exception&) {
    return 0;
  }
}

// The coupling text of the step a locomotive stands at: a step of kind 11
// whose option text begins with "W".
const std::string* TrKoppelTekst(const TLokRij* Lok) {
  const u_varfil::TFileDvre* stap = Lok ? GeefOpgenomenStap(Lok) : nullptr;
  if (!stap || stap->Rijgedrag != kTrStapKoppelen || stap->VerderAls.empty() || stap->VerderAls[0] != 'W')
    return nullptr;
  return &stap->VerderAls;
}

TLokRij* TrZoekLokOpAdres(int Adres) {
  if (!u_varrdn::f_mdi) return nullptr;
  for (TLokRij* r : u_varrdn::f_mdi->LokRijen)
    if (r && r->Adres() == Adres) return r;
  return nullptr;
}

// Reads the coupling text first, then sets leader, list and role, and only then the front, light
// and pantograph marks, because ZetDubbeltractieRol clears two of those marks. The text counts
// only for the first unit of a leader: a list that already has units skips it.
void TrKoppel(TLokRij* Lok, TLokRij* Ander, int Rol, int Vlaggen) {
  // The front locomotive from the coupling text of the current step.
  TLokRij* voor = nullptr;
  TLokRij* achter = nullptr;
  std::vector<std::string> items;
  if (Rol == 1 && Lok->Tractie.empty()) {
    for (TLokRij* eigen : {Lok, Ander}) {
      const std::string* tekst = TrKoppelTekst(eigen);
      if (!tekst) continue;
      items = platform::Splits(*tekst, '|');
      TLokRij* ander = eigen == Lok ? Ander : Lok;
      // Item 1 is seen from the locomotive whose step carries the text: 1 puts the other one in
      // front, anything else puts itself there. With "W|1|0|2|3" at Lok's step, Ander runs in
      // front with light choice 2 and Lok behind it with choice 3.
      voor = TrGetal(items, 1) == 1 ? ander : eigen;
      achter = voor == eigen ? ander : eigen;
      break;
    }
  }
  // This one bit is passed on both as kTractieHoudMerken and as kRolHoudMerken, so those two
  // constants must keep the same value.
  const int houd = Vlaggen & kTractieHoudMerken;
  if (Rol >= 2) {
    // Leider must be set before the role, since ZetDubbeltractieRol uses it to let the leader take
    // over the unit's place. This branch does not add Lok to the leader's list.
    Lok->Leider = Ander;
    ZetDubbeltractieRol(Lok, 2, houd);
  } else {
    Lok->Leider = Lok;
    if (std::find(Lok->Tractie.begin(), Lok->Tractie.end(), Ander) != Lok->Tractie.end()) {
      Lok->TractieRol = 1;
    } else {
      // The unit joins the list before the role is set, because NeemPositieOver takes the place of
      // the last unit in it. The unit's own side then follows through role 2, where the recursion
      // ends.
      Lok->Tractie.push_back(Ander);
      ZetDubbeltractieRol(Lok, 1, houd);
      if (Rol == 1) WisBlokgegevens(Ander, Lok, 2, houd);
    }
    LokDiensten().BouwBeperkingen(*Lok);
  }
  HarmoniseerTractieStappen(*Lok);
  if (!voor) return;
  WisVoorsteLoc(TrLeider(Lok), nullptr);
  voor->VoorsteLoc() = 1;
  if (TrGetal(items, 3) >= 1) TrZetLichtKeuze(*voor, TrGetal(items, 3));
  if (TrGetal(items, 4) >= 1) TrZetLichtKeuze(*achter, TrGetal(items, 4));
  // Applies only when exactly one of the two is electric; that one gets the pantograph mark.
  if (items.size() > 5 && items[5] == "1" && voor->Elektrisch != achter->Elektrisch) {
    (voor->Elektrisch ? voor : achter)->InOpzending() = 1;
    voor->FunctiesGewijzigd = true;
    achter->FunctiesGewijzigd = true;
  }
}

void TrOntkoppel(TLokRij* Lok, int Vlaggen) {
  const bool leider = Lok->TractieRol == 1;
  // A unit that leaves on its own leaves its leader's list too.
  if (Lok->TractieRol == 2 && Lok->Leider && Lok->Leider != Lok) {
    TLokRij& l = *Lok->Leider;
    // When the last unit leaves, the leader's fields are reset directly and not through
    // ZetDubbeltractieRol, which would also switch off its automatic running.
    if (std::erase(l.Tractie, Lok) != 0 && l.Tractie.empty()) {
      l.Leider = nullptr;
      l.TractieRol = 0;
    }
  }
  Lok->Leider = nullptr;
  if (leider && !(Vlaggen & (kTractieGeenMelding | kTractieStil)) && IsAutomatisch(Lok) && u_varrdn::f_mdi)
    u_varrdn::f_mdi->ToonMelding(kTractieBlokgegevensVerwijderd);
  std::vector<TLokRij*> units;
  // The list is emptied before the units are uncoupled. Each of them looks for itself in its
  // leader's list, now finds nothing to erase, and so cannot disturb this loop.
  units.swap(Lok->Tractie);
  for (TLokRij* unit : units)
    if (unit && unit != Lok) WisBlokgegevens(unit, nullptr, 0, 0);
  // Only a leader uncoupled with kTractieGeenMelding keeps its place and automatic running. With
  // kTractieStil, or for a unit, the locomotive is taken off the layout as well.
  const int rolVlag = leider && (Vlaggen & kTractieGeenMelding) ? kRolHoudAutomatisch : 0;
  ZetDubbeltractieRol(Lok, 0, rolVlag);
  if (!(rolVlag & kRolHoudAutomatisch)) HaalLokVanBaan(Lok);
  TLokDiensten& d = LokDiensten();
  d.BepaalLichtModus(*Lok);
  d.ZetLicht(*Lok, Lok->LichtAan);
  d.BouwBeperkingen(*Lok);
}

}  // namespace

bool IsInDubbeltractie(const TLokRij* Lok) { return Lok && Lok->Leider != nullptr; }

bool HeeftBovenleidingNodig(const TLokRij& Lok) {
  const auto draad = [](const TLokRij& l) { return l.Elektrisch && l.TractieOpz == 0; };
  if (Lok.TractieRol != 1) return Lok.Elektrisch;
  // One vehicle that draws current is enough: a non-electric leader with an electric unit whose
  // TractieOpz is 0 still needs the wire.
  if (draad(Lok)) return true;
  return std::any_of(Lok.Tractie.begin(), Lok.Tractie.end(),
                     [&](const TLokRij* u) { return u && u != &Lok && draad(*u); });
}

int GeefTreinlengte(const TLokRij& Lok) {
  int64_t lengte = Lok.TreinLengte;
  if (!u_varia::LengteIncLoc) {
    // Own length in mm, rounded up to whole cm.
    if (Lok.LengteLoc > 0) lengte += 1 + (Lok.LengteLoc - 1) / 10;
    if (Lok.TractieRol == 1)
      for (const TLokRij* unit : Lok.Tractie)
        if (unit && unit != &Lok && unit->TractieRol != 1) lengte += GeefTreinlengte(*unit);
  }
  return static_cast<int>(std::min<int64_t>(lengte, kTrMaxLengte));
}

void WisBlokgegevens(TLokRij* Lok, TLokRij* Ander, int Rol, int Vlaggen) {
  if (!Lok || Lok == Ander) return;
  // The faster one becomes Lok, and so leads when Rol is 1. At equal speed the lower address wins:
  // of addresses 12 and 7, 7 becomes Lok.
  if ((Vlaggen & kTractieOpSnelheid) && Ander &&
      (Ander->KmPerStap() > Lok->KmPerStap() ||
       (Ander->KmPerStap() == Lok->KmPerStap() && Ander->Adres() < Lok->Adres())))
    std::swap(Lok, Ander);
  Lok->FunctiesGewijzigd = true;
  if (Ander) {
    Ander->FunctiesGewijzigd = true;
    TrKoppel(Lok, Ander, Rol, Vlaggen);
  } else {
    TrOntkoppel(Lok, Vlaggen);
  }
}

// Does nothing when the role is unchanged, so a leader that gains a second unit passes through
// here without effect. Leider and Tractie must already be right, as both are used to take over a
// position.
void ZetDubbeltractieRol(TLokRij* Lok, int Rol, int Vlaggen) {
  if (!Lok || Lok->TractieRol == Rol) return;
  TLokRij& r = *Lok;
  TLokDiensten& d = LokDiensten();
  r.TractieRol = static_cast<uint8_t>(Rol);
  if (!(Vlaggen & kRolHoudMerken)) {
    r.InOpzending() = 0;
    r.VoorsteLoc() = 0;
  }
  if (Rol == 1) {
    NeemPositieOver(Lok);
  } else if (Rol == 2) {
    // Also covers later units: the leader's own role no longer changes then, but it may still be
    // without a block.
    if (r.Leider && r.Leider != Lok) NeemPositieOver(r.Leider);
    // Automatic, yet it does not count as automatic: it follows its leader.
    d.ZetAutomatisch(r, true, 0, true);
    // From here the unit follows its leader, so its own waits, stops and armed timer must not act
    // on it any more.
    r.Wachttijd = 0;
    r.Wachttijd2 = 0;
    r.WachtEinde = u_tick::kNietGewapend;
    r.HccmOpstelSelectie = false;
    r.VerplichteStop = false;
    r.AutomatischeStop = false;
    r.StilMelden = false;
    r.StilSeconden = 0;
    r.HandmatigeStop = false;
    // The locomotive's own train type is put back while the shunting mark still shows that it was
    // shunting.
    if (r.Rangeren && r.TreintypeId != r.TreintypeLok) d.ZetTreintype(r, r.TreintypeLok);
    r.Rangeren = false;
    d.OntkoppelHandregelaar(r);
  } else if (Rol == 0 && !(Vlaggen & kRolHoudAutomatisch)) {
    d.ZetAutomatisch(r, false, 0, true);
    r.VorigBlok = nullptr;
    r.FunctiesGewijzigd = true;
  }
  if (!(Vlaggen & kRolHoudMerken) && u_varia::TractieHide) {
    const bool verborgen = Rol == 2;
    if (r.Verborgen() != verborgen) {
      r.Verborgen() = verborgen;
      d.ZetRegelVerborgen(r, verborgen);
    }
  }
}

// Changes nothing when the leader already has a block, has no units, or its last unit has no
// block.
u_varrdn::TBlok* NeemPositieOver(TLokRij* Lok) {
  if (!Lok) return nullptr;
  if (Lok->HuidigBlok || Lok->Tractie.empty()) return Lok->HuidigBlok;
  TLokRij* unit = Lok->Tractie.back();
  if (!unit || unit == Lok || !unit->HuidigBlok) return Lok->HuidigBlok;
  TFileLsav stand;
  // The position is recorded while the unit still holds its block; its fields are cleared only
  // after the leader has it, so that two locomotives do not hold the same place.
  BewaarPositie(unit, stand);
  HerstelPositie(Lok, stand);
  Lok->GewensteRichting = "draai";
  // The unit leaves its block to its leader.
  unit->HuidigBlok = nullptr;
  unit->VolgendBlok = nullptr;
  unit->NaarBlok = nullptr;
  unit->GereserveerdeBlokken.clear();
  if (unit->VasteRoute) BeeindigVasteTreinroute(*unit, kRouteVerwijderen);
  unit->VorigBlok = nullptr;
  unit->SnelheidHerberekenen = true;
  unit->FunctiesGewijzigd = true;
  return Lok->HuidigBlok;
}

void HerstelKoppeling(TLokRij* Lok, std::vector<TLokRij*>* Lijst) {
  if (!Lok) return;
  if (Lijst) {
    if (Lok->TractieRol == 1 && IsInDubbeltractie(Lok)) {
      // Runs over a copy of the list, so the loop does not depend on what coupling does to the
      // original.
      for (TLokRij* unit : std::vector<TLokRij*>(Lok->Tractie))
        if (unit && unit != Lok) WisBlokgegevens(unit, Lok, 2, kTractieHoudMerken);
      HarmoniseerTractieStappen(*Lok);
      Lok->FunctiesGewijzigd = true;
    } else if (!IsInDubbeltractie(Lok)) {
      Lijst->push_back(Lok);
    }
    return;
  }
  if (Lok->TractieRol == 0 && !MagKeren(*Lok, nullptr, nullptr) && Lok->LichtModus != 0) Lok->LichtModus = 0;
}

// Not a plain question: a traction whose leader has no block is really uncoupled here, without a
// message.
bool IsVrijVoorTractie(TLokRij* Lok) {
  if (!Lok) return false;
  if (!IsInDubbeltractie(Lok)) return true;
  TLokRij* leider = TrLeider(Lok);
  if (leider->HuidigBlok) return false;
  WisBlokgegevens(leider, nullptr, 0, kTractieStil);
  // Asked again because uncoupling the leader frees only the units in its list.
  return !IsInDubbeltractie(Lok);
}

void GeefTractieTekst(const TLokRij* Lok, std::string& Tekst) {
  std::string deel;
  if (Lok && Lok->TractieRol == 1)
    for (const TLokRij* unit : Lok->Tractie) {
      if (!unit || deel.size() >= kTrTekstLengte) continue;
      // Light mode 1, forward and hauled with the pantograph down gives 1 + 4 + 8 = 13.
      uint8_t stand = unit->LichtModus & 3;
      if (unit->Vooruit) stand |= 4;
      if (unit->TractieOpz != 0) stand |= 8;
      if (unit->TractieWaarde != 0) stand |= 16;
      deel += u_varnet::CodeerWoord(unit->DecoderAdres) + static_cast<char>(stand);
    }
  deel.resize(kTrTekstLengte, '\0');
  Tekst += deel;
}

// With Toepassen false no unit is coupled, but IsVrijVoorTractie may still dissolve tractions
// without a block. An unknown address, the locomotive's own address or a unit standing in a block
// refuses the text; address 0 ends it.
bool ZetTractieUitTekst(TLokRij* Lok, const std::string& Tekst, bool Toepassen) {
  bool antwoord = IsVrijVoorTractie(Lok);
  std::string rest = Tekst;
  while (antwoord && rest.size() >= 3) {
    const int adres = u_varnet::DecodeerWoord(rest.substr(0, 2));
    const auto stand = static_cast<uint8_t>(rest[2]);
    rest.erase(0, 3);
    if (adres == 0) break;
    TLokRij* unit = TrZoekLokOpAdres(adres);
    // The locomotive itself is never its own unit.
    if (!unit || unit == Lok || !IsVrijVoorTractie(unit) || unit->HuidigBlok) {
      antwoord = false;
      break;
    }
    if (!Toepassen) continue;
    unit->LichtModus = stand & 3;
    unit->Vooruit = (stand & 4) != 0;
    WisBlokgegevens(Lok, unit, 1, 0);
    // The pantograph and front marks come after the coupling, which clears them when no keep flag
    // is given. State 22 (16 + 4 + 2) means in front, forward, light mode 2.
    if (unit->Elektrisch) unit->InOpzending() = (stand & 8) != 0 ? 1 : 0;
    if (stand & 16) {
      WisVoorsteLoc(TrLeider(Lok), nullptr);
      unit->VoorsteLoc() = 1;
    }
  }
  return antwoord;
}

// ---- The services' entry point ----

void TLokDiensten::WisBlokgegevens(TLokRij& Rij) {
  // Without this test a lone locomotive would be taken off the layout, because uncoupling ends in
  // HaalLokVanBaan.
  if (IsInDubbeltractie(&Rij)) u_lok::WisBlokgegevens(&Rij, nullptr, 0, 0);
}

// A trailing unit runs at its leader's speed: without it the unit's decoder
// never gets a step and the leader drags it.
void TLokDiensten::ZetTractieStap(TLokRij& Rij, int Kmh, bool Licht) { u_lok::ZetSnelheid(Rij, Kmh, Licht); }

// A locomotive waiting to be coupled holds its stop time and its stop.
bool TLokDiensten::IsKoppelStap(const TLokRij& Rij) const { return IsWachtStap(&Rij); }

}  // namespace u_lok
