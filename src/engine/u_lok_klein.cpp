// Short operations on one run record: measuring run, command-station report
// adapters, missed detectors, uncoupling, fixed routes offered by actions,
// giving blocks back down to a block, function and departure-signal tests,
// a new waiting time and the questions of hand controllers.
#include "u_lok_klein.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "U_basis.h"
#include "ansi.h"
#include "u_lok_automatisch.h"
#include "u_lok_diensten.h"
#include "u_lok_handrijden.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_lok_stoppen.h"
#include "u_lok_vasteroute.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_willekeur.h"

namespace u_lok {

namespace {

using namespace u_systemen;

using u_varrdn::TBlok;

constexpr uint32_t kLogGemistePunten = 8388608;

// Guard of the report adapters below: a report for an automatically run locomotive or a trailing
// unit is dropped, so it cannot override the step or functions the engine sets.
bool IsHandbediend(const TLokRij& r) { return !IsAutomatisch(&r) && r.TractieRol != kVolgLoc; }

// The detector number of an expected point ("B12" and "V12" name 12).
std::string PuntNummer(const std::string& Punt) {
  if (!Punt.empty() && (Punt[0] == 'B' || Punt[0] == 'V')) return Punt.substr(1);
  return Punt;
}

bool IsRijdenMarker(const std::string& Punt) { return Punt.rfind("Rijden", 0) == 0; }

// Walks Punten, appending each to Lijst, until one is Nummer; true then.
bool LoopPunten(const std::vector<std::string>& Punten, const std::string& Nummer, std::string& Lijst) {
  // Lijst is appended to across calls, so after a false return it still holds the points walked
  // and the next section continues it. Punten "B12", "Rijden", "V13" with Nummer 13 add "12,13"
  // and give true; the marker leaves no trace in the list.
  for (const std::string& punt : Punten) {
    if (punt.empty() || IsRijdenMarker(punt)) continue;
    const std::string nummer = PuntNummer(punt);
    if (!Lijst.empty()) Lijst += ',';
    Lijst += nummer;
    if (nummer == Nummer) return true;
  }
  return false;
}

// The detector list of the route from Van into Naar: the line after
// "K" + Van's id in Naar's entry data.
std::vector<std::string> RoutePunten(const TBlok* Van, const TBlok* Naar) {
  if (!Van || !Naar) return {};
  const std::string sleutel = "K" + std::to_string(Van->Id);
  const std::vector<std::string>& lijst = Naar->Binnenkomsten;
  // The entry data comes in groups of five lines, with the key first and the comma-separated
  // detectors second. The bound i + 1 keeps a cut-off last group from being read past the end.
  for (size_t i = 0; i + 1 < lijst.size(); i += 5)
    if (lijst[i] == sleutel) return platform::Splits(lijst[i + 1], ',');
  return {};
}

}  // namespace

// The ECoS and Massoth reports below reach the common decoding through here.
void TLokDiensten::VerwerkDigitaleWaarde(TLokRij& Rij, const std::string& Melding, int Soort) {
  // Clamped before narrowing: a plain cast would turn 256 into kind 0.
  u_lok::VerwerkDigitaleWaarde(Rij, Melding, static_cast<uint8_t>(std::clamp(Soort, 0, 255)));
}

// A measuring run needs a locomotive with a step above 0; asking for one at step 0 leaves it off,
// or ends one under way. The step timer is disarmed just on the change from off to on, so
// repeating the call during a run leaves the timer alone.
void ZetMeetrit(TLokRij* Rij, bool Aan) {
  if (!Rij) return;
  const bool was = Rij->Meetrit;
  Rij->Meetrit = Aan && Rij->Stap > 0;
  if (Rij->Meetrit && !was) Rij->StapTikTijd = u_tick::kNietGewapend;
}

void VerwerkEcosLocStatus(TLokRij* Rij, TEcosLokStatus& Status) {
  if (!Rij || u_varia::DigitaalSysteem != kEcos || !IsHandbediend(*Rij)) return;
  TLokDiensten& ld = LokDiensten();
  // Functies[0] is function 1, hence n - 1. Counting down to 1 keeps the unsigned counter from
  // wrapping below zero. A character other than '1' switches the function off.
  for (size_t n = Status.Functies.size(); n >= 1; --n)
    ld.ZetFunctieGewenst(*Rij, static_cast<int>(n), Status.Functies[n - 1] == '1');
  const int v = std::clamp(Status.Snelheid, 0, 255);
  // These two protocols report on a scale to 126, brought back here to 28 steps: 126 gives 28, 63
  // gives 14, and 1 or 2 round to 0. Other protocols pass their value on unchanged.
  const int stap = Status.Protocol == "DCC128" || Status.Protocol == "MFX"
                       ? static_cast<int>(std::lround(v * 28.0 / 126.0))
                       : v;
  std::string melding;
  melding += static_cast<char>(std::min(stap, 255));
  // For this station bit 0 is the light and bit 1 the direction, so forward with light on is 3.
  // The Massoth report below puts the direction in bit 0; the decoder tells them apart by the
  // command-station kind.
  melding += static_cast<char>((Status.Licht ? 1 : 0) | (Status.Vooruit ? 2 : 0));
  ld.VerwerkDigitaleWaarde(*Rij, melding, 0);
  Status.GemeldVooruit = Status.Vooruit;
  Status.GemeldLicht = Status.Licht;
}

// Looks for the reported detector further along the route than expected. Nothing is stored unless
// it is found, so an earlier WdqPunten stays as it was after a miss.
void ControleerGemistePunten(TLokRij* Rij, u_varrdn::TBezet* Punt, bool& Gevonden) {
  Gevonden = false;
  if (!Rij || !Punt || !u_varia::IsWdqDatabase) return;
  TLokRij& r = *Rij;
  const std::string nummer = Punt->GetUserNummer();
  std::string lijst;
  bool gevonden = LoopPunten(r.VerwachtePunten, nummer, lijst);
  if (!gevonden && r.VolgendBlok) {
    // The blocks in driving order; each neighbouring pair is one route section. With a current, a
    // next and one reserved block that makes two sections.
    std::vector<TBlok*> keten{r.HuidigBlok, r.VolgendBlok};
    keten.insert(keten.end(), r.GereserveerdeBlokken.begin(), r.GereserveerdeBlokken.end());
    // As long as the expected points number the same as on entry, the section from the current to
    // the next block is left out of the search.
    const bool eersteOverslaan = r.VerwachtePunten.size() == r.PuntenBijBinnenkomst;
    for (size_t i = eersteOverslaan ? 1 : 0; i + 1 < keten.size() && !gevonden; ++i)
      gevonden = LoopPunten(RoutePunten(keten[i], keten[i + 1]), nummer, lijst);
  }
  if (!gevonden) return;
  r.WdqPunten = lijst;
  r.WdqPuntenTot = u_tick::GeefTickCount() + 5000;
  Gevonden = true;
  // The list ends with the reported detector itself, so cutting the last item leaves the missed
  // ones: "12,13,14" becomes "12,13".
  std::string gemist = lijst;
  U_basis::KnipLaatsteItem(gemist, ",", true);
  if (gemist == lijst) gemist.clear();  // D was the only point
  if (gemist.empty()) return;
  const std::string regel = r.Omschrijving() + ": gemiste bezetmeldpunt(en) " + gemist;
  if (u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi) {
    mdi->SchrijfLog(kLogGemistePunten, regel);
    if (u_varia::VexlyToonCorr) mdi->VoegMeldingToe(regel);
  }
}

void VerwerkMassothRijstand(TLokRij* Rij, uint8_t Stap, bool Vooruit) {
  if (!Rij || !IsHandbediend(*Rij)) return;
  std::string melding;
  melding += static_cast<char>(Stap);
  melding += static_cast<char>(Vooruit ? 1 : 0);
  LokDiensten().VerwerkDigitaleWaarde(*Rij, melding, 0);
}

void VerwerkMassothFunctie(TLokRij* Rij, uint8_t Nummer, bool Aan) {
  if (!Rij || !IsHandbediend(*Rij)) return;
  // Number 0 is no function to set here: it goes to the common decoder as a one-byte report of
  // kind 1, where the speed report above uses kind 0.
  if (Nummer > 0)
    LokDiensten().ZetFunctieGewenst(*Rij, Nummer, Aan);
  else
    LokDiensten().VerwerkDigitaleWaarde(*Rij, std::string(1, static_cast<char>(Aan ? 1 : 0)), 1);
}

// Status 2 (on a hand controller) and status 1 (free) exclude each other: neither setter
// overwrites the other's value. A locomotive marked free must first go back to 0 through
// ZetMassothVrij before it can be marked as on a controller.
void ZetMassothHandregelaar(TLokRij* Rij, bool OpHandregelaar) {
  if (!Rij || Rij->MassothStatus == 1) return;
  Rij->MassothStatus = OpHandregelaar ? 2 : 0;
  Rij->FunctiesGewijzigd = true;
}

void ZetMassothVrij(TLokRij* Rij, bool Vrij) {
  if (!Rij || Rij->MassothStatus == 2) return;
  Rij->MassothStatus = Vrij ? 1 : 0;
}

void Ontkoppelen(TLokRij* Rij, bool Achterkant) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  TLokDiensten& ld = LokDiensten();
  // List 0 belongs to the rear and list 1 to the front. Each letter is switched on now and planned
  // off ("u") later: the light '0' after TelExTime seconds, another function after its own Tijd,
  // so 3 becomes 3000 ms. Letters without a function are skipped.
  const std::string letters = r.OntkoppelFuncties[Achterkant ? 0 : 1];
  for (char letter : letters) {
    if (letter == '0') {
      ld.ZetLicht(r, true);
      ld.PlanFunctieSchakeling(r, "0u" + ld.MaakTijdCode(int64_t{u_varia::TelExTime} * 1000), false);
      continue;
    }
    const std::string sleutel(1, letter);
    const TLokFunc* f = ZoekFunctie(&r, sleutel);
    if (!f) continue;
    ld.ZetFunctieLetterGewenst(r, sleutel, true);
    ld.PlanFunctieSchakeling(r, sleutel + "u" + ld.MaakTijdCode(int64_t{f->Tijd} * 1000), false);
  }
}

void VoegVasteTreinrouteToe(TLokRij* Rij, u_varfil::TFileDvhe* Route, int32_t TreintypeId, TBlok* Blok) {
  if (!Rij || !Route) return;
  TLokRij& r = *Rij;
  // A negative train type and a null block each mean no restriction.
  if (TreintypeId >= 0 && TreintypeId != r.ActueelTreintypeId()) return;
  if (Blok && Blok != r.HuidigBlok) return;
  if (!Route->vooralle && U_basis::ZoekItem(Route->alleenvoor, std::to_string(r.LokId)) == 0) return;
  // A route already on offer is not listed twice, but it is started below either way.
  if (std::none_of(r.VasteRoutes.begin(), r.VasteRoutes.end(), [Route](const auto& i) { return i.Route == Route; })) {
    r.VasteRoutes.push_back({std::to_string(Route->id), Route});
    r.FunctiesGewijzigd = true;
  }
  LokDiensten().StartVasteTreinroute(r, Route);
}

// Gives blocks back from the far end. With A, B and C reserved and Blok B, C is released; OokBlok
// releases B as well. A Blok that is not reserved does not stop the loop, so the reservations
// ahead go until nothing is left or the current block is reached.
void VrijgevenGereserveerdTot(TLokRij* Rij, TBlok* Blok, bool OokBlok) {
  if (!Rij) return;
  for (;;) {
    TBlok* laatste = GeefLaatsteGereserveerdBlok(Rij);
    if (OokBlok || laatste != Blok) {
      // Nothing given back means nothing is reserved ahead: done.
      if (VrijgevenLaatsteBlok(Rij).empty()) break;
    }
    if (laatste == Blok || !Rij->VolgendBlok) break;
    // The last block can now be the current one, which must not be given back.
    TBlok* nu = GeefLaatsteGereserveerdBlok(Rij);
    if (!nu || nu == Rij->HuidigBlok) break;
  }
  ZetVertrektijd(Rij);
  Rij->SnelheidHerberekenen = true;
}

// True as soon as one item holds; "-" reverses just the letter after it. "A-B" holds with A on or
// B off. A missing function counts as off, so "-X" holds without an X, while an empty condition is
// false.
bool ControleerFunctieVoorwaarde(const TLokRij* Rij) {
  if (!Rij) return false;
  const std::string& tekst = Rij->FunctieVoorwaarde;
  bool niet = false;
  for (char c : tekst) {
    if (c == '-') {
      niet = true;
      continue;
    }
    const TLokFunc* f = ZoekFunctie(Rij, std::string(1, c));
    const bool aan = f && f->Aan;
    if (aan != niet) return true;
    niet = false;
  }
  return false;
}

void SchakelVoorwaardeFuncties(TLokRij& Rij) {
  if (!u_varia::IsWdqDatabase || Rij.FunctieVoorwaarde.empty()) return;
  // The step of the current block: the one taken up last, or the one before
  // it when the next block's step has been booked already.
  bool zwaailicht = Rij.VasteRoute && Rij.VasteRoute->zwaailicht;
  if (!zwaailicht && Rij.HuidigBlok && Rij.VasteRoute && Rij.VasteRouteStappen) {
    const auto& stappen = *Rij.VasteRouteStappen;
    // At most two steps are tried: index 4 looks at stappen[3], then stappen[2]. The minimum keeps
    // an index beyond the list within bounds.
    const size_t tot = std::min<size_t>(Rij.VasteRouteIndex, stappen.size());
    for (size_t i = tot; i > 0 && i + 2 > tot; --i)
      if (stappen[i - 1].BlokID == Rij.HuidigBlok->Id) {
        zwaailicht = stappen[i - 1].Rangeer;
        break;
      }
  }
  TLokDiensten& ld = LokDiensten();
  bool niet = false;
  for (char c : Rij.FunctieVoorwaarde) {
    if (c == '-') {
      niet = true;
      continue;
    }
    // An item holds with the output on, or off after "-".
    const bool aan = zwaailicht != niet;
    // Reset before the lookup, so that a "-" in front of an unknown letter does not carry over to
    // the next one.
    niet = false;
    const TLokFunc* f = ZoekFunctie(&Rij, std::string(1, c));
    if (!f || f->Aan == aan) continue;
    ld.PlanFunctieSchakeling(Rij, std::string{c, aan ? 'a' : 'u'} + ld.MaakTijdCode(0), false);
  }
}

void PlanWdqKantFunctie(TLokRij& Rij) {
  if (!u_varia::IsWdqDatabase) return;
  TBlok* van = Rij.HuidigBlok;
  TBlok* naar = Rij.VolgendBlok;
  // Looks one block further when a reservation exists: the direction is then taken from the next
  // block to the first reserved one.
  if (naar && !Rij.GereserveerdeBlokken.empty() && Rij.GereserveerdeBlokken.front()) {
    van = naar;
    naar = Rij.GereserveerdeBlokken.front();
  }
  const uint8_t code = van && naar ? van->GeefRichting(naar) : 0;
  Rij.WdqKantFunctie = code;
  if (code == 0) return;
  TLokDiensten& ld = LokDiensten();
  // The direction code picks the function letter: 1 gives 'A', 2 gives 'B'.
  ld.PlanFunctieSchakeling(Rij, std::string{static_cast<char>(64 + code), 'a'} + ld.MaakTijdCode(0), false);
}

bool IsVertrekSignaalAan(const TLokRij* Rij) {
  if (!Rij) return false;
  for (char c : Rij->VertrekSignaalFuncties) {
    const TLokFunc* f = ZoekFunctie(Rij, std::string(1, c));
    if (f && f->Aan) return true;
  }
  return false;
}

void GeefStuurstandMassothVrij(u_varfil::TFileStuu* Stuurstand) {
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  if (!Stuurstand || u_varia::DigitaalSysteem != kMassoth || !mdi || !mdi->IsCommunicatieAan()) return;
  if (Stuurstand->stand == 1) mdi->MassothLocOpdracht(Stuurstand->adres, false);
}

int32_t TrekWachttijd(int32_t Min, int32_t Max) {
  // The range is taken wide, so that no pair of limits overflows; an empty
  // or negative range draws 0.
  const int64_t bereik = int64_t{Max} - Min;
  const int trek = bereik <= 0 ? 0 : u_willekeur::Random(static_cast<int>(std::min<int64_t>(bereik, INT32_MAX)));
  // One is added to every draw, so limits 10 and 10 give 11. The sum is kept in 64 bits and
  // clamped, since Max near the top of the range could overflow.
  const int64_t wacht = int64_t{Min} + trek + 1;
  return static_cast<int32_t>(std::clamp<int64_t>(wacht, INT32_MIN, INT32_MAX));
}

void HerberekenWachttijd(TLokRij* Rij) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  TLokDiensten& ld = LokDiensten();
  // A new time is drawn just for an automatic locomotive standing in a block with no next block.
  if (!ld.StaatStil(r) || !r.HuidigBlok || r.VolgendBlok || !IsAutomatisch(Rij)) return;
  const u_varfil::TFileDvre* stap = GeefHuidigeStap(Rij);
  if (r.VasteRoute && !stap) return;
  if (ld.GeefOpstelVertraagSoort(r.HuidigBlok) != 0) return;
  bool gevonden = false;
  int32_t minimum = 0, maximum = 0;
  // The fixed route's step goes before the block's stop parameters; a behaviour not listed here
  // falls through to those.
  if (stap && IsOpVasteTreinroute(Rij)) {
    switch (stap->Rijgedrag) {
      case 3:
        return;  // a step without waiting time
      case 2: case 4: case 5: case 8: case 10: case 11:
        minimum = stap->StopTijdMin;
        maximum = stap->StopTijdMax;
        gevonden = true;
        break;
      default:
        break;
    }
  }
  // Parameter 3 decides whether the block gives a stop; 1 and 2 are its limits.
  if (!gevonden && ld.BepaalStopParameter(r, r.HuidigBlok, 3) > 0) {
    minimum = static_cast<int32_t>(ld.BepaalStopParameter(r, r.HuidigBlok, 1));
    maximum = static_cast<int32_t>(ld.BepaalStopParameter(r, r.HuidigBlok, 2));
    gevonden = true;
  }
  if (!gevonden) return;
  r.Wachttijd = TrekWachttijd(minimum, maximum);
  r.AutomatischeStop = true;
  VerwijderUitVoorrang(Rij);
}

void WisVoorsteLoc(TLokRij* Rij, const TLokRij* Behalve) {
  if (!Rij) return;
  auto wis = [Behalve](TLokRij* r) {
    // Behalve is spared even when it is Rij itself; the coupled units are still cleared.
    if (!r || r == Behalve) return;
    r->VoorsteLoc() = 0;
    r->FunctiesGewijzigd = true;
  };
  wis(Rij);
  for (TLokRij* gekoppeld : Rij->Gekoppeld()) wis(gekoppeld);
}

void IsHandregelaarVrij(const TLokRij* Rij, bool& Vrij, bool& Rijdt) {
  Vrij = false;
  Rijdt = false;
  if (!Rij) return;
  if (u_varia::DigitaalSysteem == kMassoth && Rij->MassothStatus == 2) return;
  Vrij = IsHandbediend(*Rij);
  // A wanted step counts as driving too, so a locomotive about to move is reported as such. This
  // is also filled in when Vrij is false.
  Rijdt = Rij->Stap > 0 || LokDiensten().GeefGewensteStap(*Rij) > 0;
}

bool BepaalTreinlengteOpslag(const TLokRij* Rij, bool P, bool Q, bool& Bewaard, bool& Opslaan) {
  Bewaard = false;
  Opslaan = false;
  if (!Rij || !P || Q) return false;
  const TBlok* blok = Rij->HuidigBlok;
  if (!blok) return false;
  // When the train length includes the locomotive, it must exceed a tenth of LengteLoc to be worth
  // storing: LengteLoc 200 asks for more than 20. Otherwise a length other than 0 will do. The
  // return value repeats Bewaard, not Opslaan.
  Opslaan = u_varia::LengteIncLoc ? Rij->TreinLengte > Rij->LengteLoc * 0.1 : Rij->TreinLengte != 0;
  Bewaard = blok->GeefBewaardeLengte() != 0;
  return Bewaard;
}

}  // namespace u_lok
