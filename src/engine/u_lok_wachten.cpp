// Waiting conditions of a fixed-route step, start actions and the reader of
// route action texts.
#include "u_lok_wachten.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "U_basis.h"
#include "Wissels.h"
#include "ansi.h"
#include "u_lok_claim.h"
#include "u_lok_diensten.h"
#include "u_lok_later.h"
#include "u_lok_lsav.h"
#include "u_lok_positie.h"
#include "u_lok_stoppen.h"
#include "u_lok_tractie.h"
#include "u_lok_vasteroute.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "veldlezer.h"

namespace u_lok {

namespace {

using u_varrdn::TBlok;

// Values of Rijgedrag on which ControleerWachtVoorwaarden picks a check. Its last test repeats
// them as plain numbers, so a new kind has to be added in both places.
constexpr uint8_t kWachtDetectoren = 4;
constexpr uint8_t kWachtTreintype = 5;
constexpr uint8_t kWachtLogisch = 8;
constexpr uint8_t kWachtWagens = 10;
constexpr uint8_t kWachtTractie = 11;

// The pointer is never null: it starts at the default and ZetTractieHaak puts the default back for
// null, so TractieHaak can dereference it unchecked.
TTractieHaak standaardHaak;
TTractieHaak* tractieHaak = &standaardHaak;

// May be null; the callers test for that before using the model.
u_varrdn::TMdiModel* WachtMdi() { return u_varrdn::f_mdi; }

// A whole number, or nothing for any other text.
std::optional<int32_t> WachtGetal(const std::string& Tekst) {
  return veldlezer::AlsGetal(platform::Trim(Tekst));
}

std::vector<std::string> WachtItems(const std::string& Tekst, char Sep) {
  // Gives empty text no items at all, so callers can take items.empty() as "no condition text".
  if (Tekst.empty()) return {};
  return platform::Splits(Tekst, Sep);
}

std::string WachtPuntTekst(const std::string& Punt) {
  auto n = WachtGetal(Punt);
  return n ? u_prcfil::BezetNaarString(*n) : Punt;
}

// ---- behaviour 4: detectors ----
std::string WachtOpDetectoren(TLokRij& Lok, const std::string& C) {
  // The second character of the first item is the mode, the other items are the points: "x2,14,15"
  // is mode 2 on points 14 and 15.
  std::vector<std::string> items = WachtItems(C, ',');
  const std::string eerste = items.empty() ? std::string() : items[0];
  // Mode 1 waits until all points are occupied, 2 until one is, 3 until each has been occupied
  // once and none is any more. Without a digit the mode is 1.
  int m = 1;
  if (eerste.size() >= 2 && eerste[1] >= '0' && eerste[1] <= '9') m = eerste[1] - '0';
  std::vector<std::string> punten;
  for (size_t i = 1; i < items.size(); ++i) punten.push_back(items[i]);
  // A blank item would otherwise count in mode 1 as a point that has to be occupied.
  std::erase_if(punten, [](const std::string& p) { return platform::Trim(p).empty(); });

  TLokDiensten& d = LokDiensten();
  // "NEW" marks the start of a wait. Only mode 3 then fills the list, with the points still to be
  // seen occupied; in the other modes it stays empty.
  if (Lok.WachtBezetmelders == "NEW") {
    Lok.WachtBezetmelders.clear();
    if (m == 3)
      for (const std::string& p : punten) Lok.WachtBezetmelders += (Lok.WachtBezetmelders.empty() ? "" : ",") + p;
  }
  if (!Lok.WachtBezetmelders.empty()) {
    // Points occupied now are struck from the list and stay struck over later calls, so a train
    // that has passed point 14 counts for it even after 14 is free again.
    std::string rest;
    for (const std::string& p : WachtItems(Lok.WachtBezetmelders, ','))
      if (!d.IsBezetmeldpuntBezet(platform::Trim(p))) rest += (rest.empty() ? "" : ",") + p;
    Lok.WachtBezetmelders = rest;
  }
  // Mode 1 needs every point: with 14, 15 and 16 given and 15 free, the count ends at 2 of 3 and
  // the train waits. For the others one occupied point settles it.
  const size_t n = m == 1 ? punten.size() : 1;
  size_t bezet = 0;
  std::string laatste;
  for (const std::string& p : punten) {
    // Stopping at the count needed leaves laatste on the occupied point, which the text for mode 3
    // names.
    if (bezet >= n) break;
    laatste = p;
    if (d.IsBezetmeldpuntBezet(platform::Trim(p))) ++bezet;
  }
  // Without points mode 1 is met at once (0 of 0), while mode 2 keeps waiting.
  const bool wacht = (m == 1 && bezet < n) || (m == 2 && bezet == 0) ||
                     (m == 3 && (bezet > 0 || !Lok.WachtBezetmelders.empty()));
  if (!wacht) return {};
  if (!Lok.WachtBezetmelders.empty())
    return "Wacht op bezetmelding (" + WachtPuntTekst(WachtItems(Lok.WachtBezetmelders, ',')[0]) + ")";
  if (m == 3) return "Bezetmeldpunt (" + WachtPuntTekst(laatste) + ") nog bezet";
  if (m == 1)
    return punten.size() == 1 ? "Wacht op bezetmelding (" + WachtPuntTekst(punten[0]) + ")"
                              : std::string("Niet alle bezetmeldpunten zijn bezet");
  return punten.size() == 1 ? "Wacht op bezetmelding (" + WachtPuntTekst(punten[0]) + ")"
                            : std::string("Wacht op bezetmelding");
}

// ---- behaviour 5: a train type in blocks ----
// The list is made from the condition text whenever it is asked for, so
// nothing of it outlives the run record; TreintypeVoorwaarde marks that it
// stands (0 = not yet made, or freed once the condition held).
std::string WachtOpTreintype(TLokRij& Lok, const std::string& C) {
  // Layout: types split by '|', the standstill flag, then block ids. "3|7,0,12,15" looks for type
  // 3 or 7 in block 12 or 15, moving or not.
  const std::vector<std::string> items = WachtItems(C, ',');
  std::vector<int32_t> types;
  std::vector<TBlok*> blokken;
  u_varrdn::TMdiModel* mdi = WachtMdi();
  if (!items.empty())
    for (const std::string& t : WachtItems(items[0], '|'))
      if (auto id = WachtGetal(t); id && u_varfil::ZoekRecord(*id, u_varfil::LijstType)) types.push_back(*id);
  const bool eerste = Lok.TreintypeVoorwaarde == 0;
  Lok.TreintypeVoorwaarde = 1;
  Lok.TreintypeAantal = static_cast<uint16_t>(types.size());
  // Without one known type no block is read, so the search below finds nothing and the step keeps
  // waiting.
  if (!types.empty()) {
    // Read at the first evaluation only and kept in the run record until the condition has held.
    if (eerste) Lok.TreintypeStil = items.size() > 1 ? platform::Trim(items[1]) : std::string();
    for (size_t i = 2; i < items.size(); ++i)
      if (auto id = WachtGetal(items[i]))
        if (TBlok* b = mdi ? mdi->ZoekBlok(*id) : nullptr) blokken.push_back(b);
  }
  for (TBlok* b : blokken) {
    TLokRij* ander = b->Lok;
    // A block can be linked to a train that is elsewhere; only one whose current block is this one
    // counts.
    if (!ander || ander->HuidigBlok != b) continue;
    const int32_t type = ander->Treintype ? ander->Treintype->id : ander->TreintypeId;
    if (std::find(types.begin(), types.end(), type) == types.end()) continue;
    // With "0" a moving train will do; with any other flag it has to stand still.
    if (Lok.TreintypeStil == "0" || LokDiensten().StaatStil(*ander)) {
      // Back to 0, so that the next wait counts as a first evaluation and reads the standstill
      // flag anew.
      Lok.TreintypeVoorwaarde = 0;
      Lok.TreintypeAantal = 0;
      return {};
    }
  }
  return "Wacht op treintype in blok(ken)";
}

// ---- behaviour 8: a logical action ----
// The step keeps: RunGetal1 1 once the action was read (0 reads it anew),
// RunGetal2 its state at the last evaluation.
std::string WachtOpLogischeActie(u_varfil::TFileDvre& Stap, const std::string& C) {
  const std::vector<std::string> items = WachtItems(C, ',');
  const std::optional<int32_t> id = items.empty() ? std::nullopt : WachtGetal(items[0]);
  const int c = items.size() > 1 ? WachtGetal(items[1]).value_or(0) : 0;
  const u_varfil::TFileAclo* actie = id ? u_varfil::ZoekRecord(*id, u_varfil::LijstAclo) : nullptr;
  static const char* const kSoort[] = {" (waar)", " (niet waar)", " (wordt waar)", " (wordt niet waar)"};
  if (!actie) {
    // An unknown action can never be met: the train waits, visibly.
    const std::string naam = items.empty() ? std::string() : platform::Trim(items[0]);
    return "Log.actie \"" + naam + "\"" + (c >= 0 && c <= 3 ? kSoort[c] : "");
  }
  // The state at the start of the wait becomes the previous one, so "wordt waar" needs a real
  // change: an action already true at the start has to go false and then true again.
  if (Stap.RunGetal1 == 0) {
    Stap.RunGetal1 = 1;
    Stap.RunGetal2 = actie->waarde ? 1 : 0;
  }
  const bool nu = actie->waarde;
  const bool vorig = Stap.RunGetal2 != 0;
  // Stays true for a kind outside 0 to 3, which is therefore met at once.
  bool geldt = true;
  switch (c) {
    case 0: geldt = nu; break;
    case 1: geldt = !nu; break;
    case 2: geldt = nu && !vorig; break;
    case 3: geldt = !nu && vorig; break;
    default: break;
  }
  if (geldt) {
    // Makes the next wait on this step take a fresh starting state instead of comparing with an
    // old one.
    Stap.RunGetal1 = 0;
    return {};
  }
  // Stored only while waiting, as the previous state for the next call; an edge is found by
  // comparing two successive evaluations.
  Stap.RunGetal2 = nu ? 1 : 0;
  return "Log.actie \"" + actie->omschrijving + "\"" + (c >= 0 && c <= 3 ? kSoort[c] : "");
}

// ---- behaviour 10: wagon loading ----
struct TWagenlading {
  // Null when no detector was found for the number in item 0; WachtOpWagens then reports nothing
  // to wait for.
  u_varrdn::TBezet* Punt = nullptr;
  int32_t Eindtijd = 0;    // ms without occupancy
  int32_t Stoptijd = 0;    // s
  bool EersteOverslaan = false;
  u_varfil::TFileAclo* Volgende = nullptr;
  u_varfil::TFileAclo* Opgeschoven = nullptr;
  u_varfil::TFileAclo* Afbreken = nullptr;
};

// The items are found by position, split by '|'; items 2 and 3 are not used here. A missing item
// or one that is no number counts as 0, and id 0 means no action.
TWagenlading LeesWagenlading(const std::string& C) {
  const std::vector<std::string> items = WachtItems(C, '|');
  auto item = [&items](size_t i) { return i < items.size() ? WachtGetal(items[i]).value_or(0) : 0; };
  auto actie = [&](size_t i) -> u_varfil::TFileAclo* {
    const int32_t id = item(i);
    return id == 0 ? nullptr : u_varfil::ZoekRecord(id, u_varfil::LijstAclo);
  };
  TWagenlading w;
  if (u_varrdn::TMdiModel* mdi = WachtMdi()) w.Punt = mdi->BezetVanNummer(item(0));
  w.Eindtijd = item(1);
  w.Stoptijd = item(4);
  w.EersteOverslaan = items.size() > 5 && platform::Trim(items[5]) == "1";
  w.Volgende = actie(6);
  w.Opgeschoven = actie(7);
  w.Afbreken = actie(8);
  return w;
}

void StopBlokKnipperen(TLokRij& Lok) {
  if (TBlok* b = Lok.HuidigBlok; b && (b->Knipperen || b->KnipperenLok) && WachtMdi()) WachtMdi()->BlokStopKnipperen(b);
}

// WachtToestand runs 0 (not begun), 1 (to the point, first occupancy skipped), 3 (point occupied),
// 4 (point free, next one awaited), 5 (stopped for loading), 2 (move on), 6 (finishing), 9 (done).
// A usual cycle is 4, 5, 2, 3, 4 until no wagon comes. The tests stand in an order that lets one
// call pass through several states.
std::string WachtOpWagens(TLokRij& Lok, const u_varfil::TFileDvre& Stap) {
  const TWagenlading w = LeesWagenlading(Stap.VerderAls);
  if (!w.Punt) return {};
  TLokDiensten& d = LokDiensten();
  u_varrdn::TMdiModel* mdi = WachtMdi();
  const bool bezet = w.Punt->Bezet;
  const bool stil = d.StaatStil(Lok);
  // A reference, so each change of s is kept in the run record for the next call.
  uint8_t& s = Lok.WachtToestand;

  // Begins only once the locomotive is in the block of the step itself.
  if (s == 0 && IsOpVasteTreinroute(&Lok) && Lok.HuidigBlok && Lok.HuidigBlok->Id == Stap.BlokID) {
    d.ZetPuntBewaking(Lok);
    if (w.EersteOverslaan) {
      s = 1;
      Lok.SnelheidHerberekenen = true;
    } else {
      s = 4;
      // No time limit yet: the end time starts to count only after an occupancy has ended, so a
      // slow approach to the first wagon does not finish the loading.
      Lok.WachtToestandTijd = u_tick::kNietGewapend;
    }
    Lok.AutomatischeStop = false;
  }
  // The skipped first occupancy goes straight to 3 without the stop of state 5.
  if (s == 1 && bezet) s = 3;
  if (s == 3 && !bezet) {
    s = 4;
    // With TickNu at 50000 and Eindtijd 3000, a point still free at 53000 means that the last
    // wagon has passed.
    Lok.WachtToestandTijd = u_varia::TickNu + w.Eindtijd;
  }
  if (s == 4) {
    if (bezet) {
      s = 5;
      Lok.VoorwaardeWachttijd = w.Stoptijd;
      Lok.SnelheidHerberekenen = true;
      StopBlokKnipperen(Lok);
    } else if (Lok.WachtToestandTijd != u_tick::kNietGewapend && u_varia::TickNu >= Lok.WachtToestandTijd) {
      s = 6;
      Lok.SnelheidHerberekenen = true;
    }
  }
  if (s == 5) {
    // Set again in each call while the train rolls, so the full stop time is left when it comes to
    // a stand.
    if (!stil) Lok.VoorwaardeWachttijd = w.Stoptijd;
    // kMaxInt marks that the stop time is over but Volgende is still false. Testing for it as well
    // makes each later call look at Volgende again.
    if (Lok.VoorwaardeWachttijd == 0 || Lok.VoorwaardeWachttijd == kMaxInt) {
      if (!w.Volgende || w.Volgende->waarde) {
        // Afbreken is looked at only when the train may move on, and then ends the loading instead
        // of moving up a wagon.
        if (w.Afbreken && w.Afbreken->waarde) {
          s = 6;
        } else {
          s = 2;
          if (w.Opgeschoven && mdi) mdi->ZetWaarTot(w.Opgeschoven, 1000);
        }
        Lok.VoorwaardeWachttijd = 0;
      } else {
        Lok.VoorwaardeWachttijd = kMaxInt;
      }
    }
  }
  if (s == 2) {
    // The loaded wagon normally still occupies the point, and state 3 waits for it to clear. A
    // point already free ends the loading.
    if (bezet) {
      s = 3;
    } else {
      s = 9;
      Lok.SnelheidHerberekenen = true;
    }
  }
  // State 6 holds until the train stands still; only then is the stop booked and the state set to
  // 9.
  if (s == 6 && stil) {
    StopBlokKnipperen(Lok);
    s = 9;
    // When the model ignores stop times the stop flags are left alone, but StopLokInBlok is still
    // called.
    if (!(mdi && mdi->IsNegeerStopTijden())) {
      Lok.VerplichteStop = true;
      Lok.AutomatischeStop = true;
    }
    d.StopLokInBlok(Lok);
    return {};
  }

  // The states 0 and 9 give no text, which the caller takes as the condition being met. State 2
  // cannot get here, as it has become 3 or 9 above.
  switch (s) {
    case 1:
      Lok.SnelheidHerberekenen = true;
      return Lok.PuntControle ? "Wagenlading; noodstop!" : "Wagenlading; rij naar laadpunt";
    case 3:
    case 4:
      Lok.SnelheidHerberekenen = true;
      return Lok.PuntControle ? "Wagenlading; noodstop!" : "Wagenlading; rij naar volgende";
    case 5:
      if (!stil) return "Wagenlading; trein stop";
      if (Lok.HandmatigeStop) return "Wagenlading; handmatig gestopt!";
      if (Lok.VoorwaardeWachttijd != kMaxInt)
        return "Wagenlading; stoptijd " + U_basis::GeefDuurTekst("", Lok.VoorwaardeWachttijd, 0);
      return "Wagenlading; logische actie onwaar";
    case 6: return "Wagenlading; klaar met lading";
    default: return {};
  }
}

// ---- behaviour 11: coupling, uncoupling, waiting to be coupled ----
std::string WachtAankoppelen(TLokRij& Lok, const std::vector<std::string>& Items) {
  // An item past the end reads as empty, so a short condition text is allowed.
  auto item = [&Items](size_t i) { return i < Items.size() ? platform::Trim(Items[i]) : std::string(); };
  TLokDiensten& d = LokDiensten();
  u_varrdn::TMdiModel* mdi = WachtMdi();
  TBlok* koppelBlok = nullptr;
  if (auto id = WachtGetal(item(1)); id && mdi) koppelBlok = mdi->ZoekBlok(*id);
  u_varfil::TFileHand* hand = nullptr;
  // An id of -1 stands for no Handregelaar, just like a missing or unknown one; the locomotive
  // then couples by itself below.
  if (auto id = WachtGetal(item(3)); id && *id != -1) hand = u_varfil::ZoekRecord(*id, u_varfil::LijstHand);
  const bool stil = d.StaatStil(Lok);

  // This branch returns its text even after success, so it never reports the condition as met
  // itself.
  if (hand) {
    if (stil && !Lok.Handregelaar) {
      // Taken from any other user first. Handregelaar is set before KoppelHandregelaar and cleared
      // again if that fails, so that a later call can try again.
      d.OntkoppelHandregelaarOveral(hand);
      Lok.Handregelaar = hand;
      if (d.KoppelHandregelaar(Lok, hand)) {
        Lok.FunctiesGewijzigd = true;
        Lok.Versturen() = true;
        Lok.HandregelaarVerwerken() = true;
        // The block is noted before HaalLokVanBaan takes the locomotive off the layout.
        Lok.AankoppelBlok = Lok.HuidigBlok;
        Lok.AankoppelDoelBlok = koppelBlok;
        HaalLokVanBaan(&Lok);
        VrijgevenObjecten(Lok);
        if (koppelBlok && koppelBlok->Lok) koppelBlok->KoppelLok(koppelBlok->Lok);
      } else {
        Lok.Handregelaar = nullptr;
      }
    }
    return "Ga aankoppelen";
  }
  if (!koppelBlok) return {};
  if (stil) {
    TLokRij* ander = koppelBlok->Lok;
    // A train that ran into the coupling block is bound to it itself: the
    // locomotive it came for is the one that stood there before it, as long
    // as that one still stands there.
    if (ander == &Lok) {
      ander = koppelBlok->GeefTractie();
      if (ander && ander->HuidigBlok != koppelBlok) ander = nullptr;
    }
    // Tells a locomotive linked to the block from one that the block merely expects; only the
    // first kind is also linked to the block left behind.
    const bool gebonden = ander != nullptr;
    if (!ander) ander = koppelBlok->VerwachteLok;
    // Both have to be uncoupled and standing still, and a locomotive cannot couple to itself.
    // Otherwise the text below keeps the step waiting.
    if (ander && ander != &Lok && Lok.TractieRol == 0 && ander->TractieRol == 0 && d.StaatStil(*ander)) {
      // Kept before the locomotive is taken off the layout, as the steps after the coupling still
      // need the block it came from.
      TBlok* oud = Lok.HuidigBlok;
      HaalLokVanBaan(&Lok);
      VrijgevenObjecten(Lok);
      if (item(2) == "1") d.KeerRichting(Lok);
      if (gebonden && oud) oud->KoppelLok(ander);
      TractieHaak().Koppel(Lok, *ander);
      // The locomotive that stood there before is part of the train now, no
      // longer a second one in the block.
      if (koppelBlok->GeefTractie() == ander || koppelBlok->GeefTractie() == &Lok) koppelBlok->WisTractie();
      // The block this locomotive left holds the train: not an unknown one.
      if (oud) oud->ZetHandBlok(false);
      // Checks that the hook really made a pair before the old block goes to its leader: item 4
      // "2" claims the block, "3" marks it and sets it as a hand block.
      if (Lok.IsInDubbeltractie() && oud) {
        TLokRij* leider = Lok.TractieRol == 1 ? &Lok : Lok.TractiePartner();
        if (leider && item(4) == "2") {
          oud->ClaimVoorLok(leider);
        } else if (leider && item(4) == "3") {
          leider->GemarkeerdBlok = oud;
          oud->ZetHandBlok(true);
        }
      }
      return {};
    }
  }
  return "Stop eerst en zet dan in tractie";
}

std::string WachtLoskoppelen(TLokRij& Lok, const std::vector<std::string>& Items) {
  // Only a leader has something to uncouple; for any other role the condition is met at once.
  if (Lok.TractieRol != 1) return {};
  auto item = [&Items](size_t i) { return i < Items.size() ? platform::Trim(Items[i]) : std::string(); };
  TLokDiensten& d = LokDiensten();
  if (!d.StaatStil(Lok)) return "loskoppelen";
  u_varrdn::TMdiModel* mdi = WachtMdi();
  // With 0 the locomotive marked VoorsteLoc drives on, with 1 the other one. A missing number
  // becomes 2, which leaves automatic uncoupling out.
  const int n = WachtGetal(item(1)).value_or(2);
  TLokRij* partner = Lok.Gekoppeld().size() == 1 ? Lok.Gekoppeld()[0] : nullptr;
  const bool ikVoor = Lok.VoorsteLoc() != 0;
  const bool hijVoor = partner && partner->VoorsteLoc() != 0;
  // It takes exactly one partner and a mark on just one of the two to tell who drives on. Failing
  // that, the coupling is dropped with a message, both run windows are shown and the step counts
  // as met.
  if (n >= 2 || !partner || ikVoor == hijVoor) {
    TractieHaak().WisBlokgegevens(Lok);
    if (mdi) {
      mdi->VoegMeldingToe(
          "Geen van beide locomotieven had het kenmerk voorste loc. Hierdoor was automatisch loskoppelen niet "
          "mogelijk!");
      mdi->ToonRijwindow(&Lok, 0);
      if (partner) mdi->ToonRijwindow(partner, 0);
    }
    return {};
  }
  TLokRij* verder = nullptr;
  TLokRij* blijft = nullptr;
  // If Lok leads and is in front, n 0 lets it drive on and it keeps its place. With n 1 the
  // partner drives on and first has to take over the position that the leader holds.
  if ((ikVoor && n == 0) || (!ikVoor && n == 1)) {
    TractieHaak().Splits(Lok);
    verder = &Lok;
    blijft = partner;
  } else {
    TractieHaak().NeemPositieOver(Lok, *partner);
    verder = partner;
    blijft = &Lok;
  }
  HerstelLichtModus(Lok);
  HerstelLichtModus(*partner);
  verder->AfgekoppeldVan() = blijft;
  // The opposite of the direction in which the departing locomotive now runs.
  verder->AfgekoppeldRichting() = !verder->Vooruit;
  TBlok* start = nullptr;
  TBlok* doel = nullptr;
  if (mdi) {
    if (auto id = WachtGetal(item(2))) start = mdi->ZoekBlok(*id);
    if (auto id = WachtGetal(item(3))) doel = mdi->ZoekBlok(*id);
  }
  TractieHaak().StartAfgekoppeldeLok(*blijft, start, doel, item(4) == "1");
  return {};
}

std::string WachtOpTractie(TLokRij& Lok, u_varfil::TFileDvre& Stap, const std::string& C) {
  const std::vector<std::string> items = WachtItems(C, '|');
  const std::string soort = items.empty() ? std::string() : platform::Trim(items[0]);
  if (soort == "A") return WachtAankoppelen(Lok, items);
  if (soort == "L") return WachtLoskoppelen(Lok, items);
  if (soort == "W") {
    // 9999 marks words not read yet. The clamp to 9998 keeps a read value from looking like that
    // mark: 12000 becomes 9998. The values are the last two items of the text.
    if (Stap.RunWoord1 == 9999 && items.size() >= 2) {
      Stap.RunWoord1 = static_cast<uint16_t>(std::clamp(WachtGetal(items[items.size() - 2]).value_or(0), 0, 9998));
      Stap.RunWoord2 = static_cast<uint16_t>(std::clamp(WachtGetal(items.back()).value_or(0), 0, 9998));
    }
    // Met as soon as the locomotive has any role in a traction, as leader or as coupled one.
    return Lok.TractieRol == 0 ? "Wacht op dubbeltractie" : std::string();
  }
  return {};
}

}  // namespace

// An empty Tekst on return means nothing holds the train here; otherwise it is the reason to show.
// Once the condition is met WachtVoorwaardenActief goes off, so later calls return at the first
// test and the follow-up below runs once.
void ControleerWachtVoorwaarden(TLokRij& Lok, bool Geforceerd, std::string& Tekst) {
  Tekst.clear();
  u_varfil::TFileDvre* stap = Lok.VasteRouteStap;
  if (!stap || !Lok.WachtVoorwaardenActief || !(Geforceerd || IsOpVasteTreinroute(&Lok))) return;
  // A copy, because the text belongs to the step, which may be freed while a check is still
  // reading it.
  const std::string C = stap->VerderAls;
  if (C.empty()) {
    Lok.WachtVoorwaardenActief = false;
    return;
  }
  // Coupling and uncoupling may take the locomotive off the layout and end
  // its route (and free the step): what the rest needs is read first.
  const uint8_t gedrag = stap->Rijgedrag;
  const int minimum = stap->VertraagMin;
  const int maximum = stap->VertraagMax;
  switch (gedrag) {
    case kWachtDetectoren: Tekst = WachtOpDetectoren(Lok, C); break;
    case kWachtTreintype: Tekst = WachtOpTreintype(Lok, C); break;
    case kWachtLogisch: Tekst = WachtOpLogischeActie(*stap, C); break;
    case kWachtWagens: Tekst = WachtOpWagens(Lok, *stap); break;
    case kWachtTractie: Tekst = WachtOpTractie(Lok, *stap, C); break;
    default: break;
  }
  // The pointer is only compared, not followed: when the check moved or ended the route, the old
  // step may be gone and its delay no longer applies.
  if (!Tekst.empty() || Lok.VasteRouteStap != stap) return;

  TLokDiensten& d = LokDiensten();
  if (Lok.WachtVoorwaardenActief) {
    Lok.WachtVoorwaardenActief = false;
    // Without a maximum there is no delay to draw, so the "E" actions are run right away.
    if (maximum == 0) d.VoerActiesUit(Lok, "E", 0, false);
  }
  // A delay is drawn only at speed step 0 and not in the middle of wagon loading, whose states
  // between 0 and 9 keep their own times.
  if (d.GeefHuidigeStap(Lok) == 0 && maximum > 0 && (Lok.WachtToestand == 0 || Lok.WachtToestand == 9)) {
    Lok.AutomatischeStop = true;
    // An empty or reversed range (maximum at or below the minimum) draws
    // nothing: the delay is the minimum.
    const int bereik = maximum - minimum;
    // The maximum itself is not reached: 10 and 25 give a range of 15, a draw of 0 to 14 and so a
    // delay of 10 to 24.
    const int vertraging = minimum + (bereik > 0 ? std::clamp(d.KiesWillekeurig(bereik), 0, bereik - 1) : 0);
    // A longer wait already running is not cut short.
    if (vertraging > Lok.Wachttijd) Lok.Wachttijd = vertraging;
  }
  const uint8_t g = gedrag;
  // With a wait time left, the check for the end of the route is not made here.
  if (Lok.Wachttijd == 0 && (g == 4 || g == 5 || g == 8 || g == 10 || g == 11)) d.ControleerEindeVasteTreinroute(Lok);
}

void VoerStartActiesUit(TLokRij& Lok) {
  u_varfil::TFileDvhe* route = Lok.VasteRoute;
  if (!route || route->startschakel.empty() || !Lok.HuidigBlok) return;
  std::vector<std::unique_ptr<TDvreActie>> lijst;
  LeesRouteActies(route->startschakel, lijst, Lok.HuidigBlok->Id);
  // Has to come before VoerActiesUit, which is asked for the same key "s".
  KopieerStapActies(Lok, &lijst, Lok.HuidigBlok, "s");
  LokDiensten().VoerActiesUit(Lok, "s", 0, false);
}

void LeesRouteActies(const std::string& Tekst, std::vector<std::unique_ptr<TDvreActie>>& Lijst, int32_t BlokId) {
  u_varrdn::TMdiModel* mdi = WachtMdi();
  std::vector<std::string> items = WachtItems(Tekst, ',');
  // Each action is a group of four: element, position, delay, mark. "wB12,x1,C5,M" gives key W
  // with a claim on block 12, position 1, delay 5, ClaimMerk 1 and OpheffenStop set. An incomplete
  // last group reads its missing items as empty.
  for (size_t i = 0; i < items.size(); i += 4) {
    const std::string element = platform::Trim(items[i]);
    const std::string stand = i + 1 < items.size() ? platform::Trim(items[i + 1]) : std::string();
    std::string vertraging = i + 2 < items.size() ? platform::Trim(items[i + 2]) : std::string();
    const std::string merk = i + 3 < items.size() ? platform::Trim(items[i + 3]) : std::string();
    if (element.size() < 2) continue;
    const char trigger = element[0];
    TBlok* blok = nullptr;
    Wissels::TWisselBasis* object = nullptr;
    // 'B' after the trigger means a block id. If that block is unknown, the number test below
    // fails on the 'B' as well and the group is dropped.
    if (element.size() > 2 && element[1] == 'B') {
      if (auto id = WachtGetal(element.substr(2)); id && mdi) blok = mdi->ZoekBlok(*id);
    }
    if (!blok)
      if (auto nr = WachtGetal(element.substr(1)); nr && mdi) object = mdi->ZoekSchakelElement(*nr);
    if (!blok && !object) continue;
    bool claimAltijd = false;
    // The 'C' has to come off before the number is read, or the delay would be refused as no
    // number. A bare "C" leaves an empty delay, which counts as 0.
    if (!vertraging.empty() && vertraging[0] == 'C') {
      claimAltijd = true;
      vertraging.erase(0, 1);
    }
    const std::optional<int32_t> wacht = vertraging.empty() ? std::optional<int32_t>(0) : WachtGetal(vertraging);
    if (!wacht) {
      // A delay that is no number drops its group, as an unknown element does.
      if (mdi) mdi->SchrijfLog(64, "Vaste treinroute: actie \"" + element + "\" overgeslagen, vertraging \"" +
                                       vertraging + "\" is geen getal");
      continue;
    }
    auto a = std::make_unique<TDvreActie>();
    a->BlokId = BlokId;
    a->Blok = blok;
    a->Element = blok ? nullptr : object;
    // The number starts at the second character; a missing or unreadable one becomes 9.
    a->Stand = static_cast<uint8_t>(std::clamp(stand.size() > 1 ? WachtGetal(stand.substr(1)).value_or(9) : 9, 0, 255));
    a->Sleutel = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(trigger))));
    // The case of the trigger carries the claim, and the key loses it through toupper, so it is
    // read from the original letter.
    const bool kleineLetter = std::islower(static_cast<unsigned char>(trigger)) != 0;
    // Only blocks and objects of type TWissel can be claimed; for other elements a small letter
    // makes no difference.
    a->Claim = kleineLetter && (blok || dynamic_cast<Wissels::TWissel*>(object));
    a->StapMerk = static_cast<int16_t>(std::clamp(*wacht, -32768, 32767));
    a->ClaimMerk = claimAltijd ? 1 : 0;
    a->OpheffenStop = merk == "M";
    Lijst.push_back(std::move(a));
  }
}

// ---- the traction hooks' defaults ----

TTractieHaak& TractieHaak() { return *tractieHaak; }
void ZetTractieHaak(TTractieHaak* Haak) { tractieHaak = Haak ? Haak : &standaardHaak; }

void TTractieHaak::Koppel(TLokRij& Lok, TLokRij& Ander) {
  // One train; the faster locomotive (km/h per step) leads.
  u_lok::WisBlokgegevens(&Lok, &Ander, 1, kTractieOpSnelheid);
}

void TTractieHaak::Splits(TLokRij& Lok) {
  // Without a message; the leader keeps its place and automatic running.
  u_lok::WisBlokgegevens(&Lok, nullptr, 0, kTractieGeenMelding);
}

void TTractieHaak::WisBlokgegevens(TLokRij& Lok) { u_lok::WisBlokgegevens(&Lok, nullptr, 0, kTractieStil); }

void TTractieHaak::NeemPositieOver(TLokRij& Lok, TLokRij& Partner) {
  TFileLsav bewaard;
  // The position is saved first, since the leader's block data is wiped before the partner is put
  // in its place.
  BewaarPositie(&Lok, bewaard);
  WisBlokgegevens(Lok);
  HerstelPositie(&Partner, bewaard);
  // Automatic running is switched on only if the restore really gave the partner a block.
  if (Partner.HuidigBlok) LokDiensten().ZetAutomatisch(Partner, true, 0, false);
}

void TTractieHaak::StartAfgekoppeldeLok(TLokRij& Lok, u_varrdn::TBlok* Start, u_varrdn::TBlok* Doel, bool Keren) {
  // Turned first and in any case, also when no Start or Doel is given and the locomotive is not
  // bound to a block.
  if (Keren) LokDiensten().KeerRichting(Lok);
  // The locomotive left behind stands in the block the other one still
  // holds. Put in at once, it would be a second locomotive in that block:
  // the leaving train would never free it (a block whose own locomotive
  // stands in it stays linked), nor what it holds behind that train. So
  // the block expects it, as after a restore, and takes it up with its
  // destination once the leaving train has freed it; a clean block takes
  // it up at once.
  if (Start && Doel && !Lok.HuidigBlok) Start->ZetVerwachteLok(&Lok, Doel);
}

}  // namespace u_lok
