// Function states, timed function switches and the function rules of a
// locomotive.
#include "u_lok_functies.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_lok_diensten.h"
#include "u_lok_gebeurtenis.h"
#include "u_lok_richting.h"
#include "u_varfil.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "veldlezer.h"
#include "u_lok_hulp.h"

namespace u_lok {

namespace {

using namespace u_systemen;

// A follow-up function of a switched-off momentary function comes on this
// much later (ms).
constexpr int64_t kVervolgNaUit = 75;

bool IsGeenGeluidMenu() { return u_varrdn::f_mdi && u_varrdn::f_mdi->IsGeenGeluid(); }
bool IsGeenRookMenu() { return u_varrdn::f_mdi && u_varrdn::f_mdi->IsGeenRook(); }

TLokFunc* ZoekLetter(TLokRij& Rij, char Letter) { return ZoekFunctie(&Rij, std::string(1, Letter)); }

using hulp::Plan;

// The timed switch a change of F's wanted state brings (F has behaviour 1
// or 6 and a duration).
void PlanNaWijziging(TLokRij& Rij, TLokFunc& F) {
  // The duration is multiplied by 1000 to get milliseconds, in 64 bits so that a long duration
  // cannot overflow: 5 becomes 5000.
  const int64_t duur = int64_t{F.Tijdsduur()} * 1000;
  const bool houden = F.Toggle();
  const char v = F.Vervolg();
  TLokFunc* V = v != ' ' && v != '\0' ? ZoekLetter(Rij, v) : nullptr;
  // For a momentary function the follow-up waits for the off edge. When the planned 'u' has run,
  // the next BepaalFunctieStanden sees the wanted state change and comes back here to plan the
  // follow-up. With behaviour 6 switching on plans nothing.
  if (!F.Toggle()) {
    if (F.Gewenst()) {
      // A momentary function goes off again by itself.
      if (F.Gedrag() == 1) Plan(Rij, F.Letter, 'u', duur, houden);
    } else if (V) {
      Plan(Rij, V->Letter, 'a', kVervolgNaUit, houden);
    }
    return;
  }
  // A toggle function starts its follow-up on both edges, on and off, after the full duration.
  if (!V) return;
  if (!V->Toggle()) {
    Plan(Rij, V->Letter, 'a', duur, houden);
  } else if (!(V->Geluid() && IsGeenGeluidMenu())) {
    // A toggle follow-up gets the opposite of its wanted state at planning time, not at the moment
    // the switch falls due.
    Plan(Rij, V->Letter, V->Gewenst() ? 'u' : 'a', duur, houden);
  }
}

// A faulty rule item: it is skipped and written to the log.
void MeldFout(const TLokRij& Rij, const std::string& Item, const std::string& Reden) {
  const std::string tekst = "Functieregels van loc " + Rij.KorteNaam + " (id " + std::to_string(Rij.LokId) +
                            "): item \"" + Item + "\" overgeslagen, " + Reden + ".";
  if (u_varrdn::f_mdi)
    u_varrdn::f_mdi->SchrijfLog(64, tekst);
  else
    platform::LogRegel(tekst);
}

// The slot of an item; 0 after reporting it as faulty.
int SlotVanItem(const TLokRij& Rij, const std::string& Item) {
  if (Item.empty()) return 0;
  const int slot = GeefGebeurtenisSlot(Item[0]);
  if (slot < 0) MeldFout(Rij, Item, "geen gebeurtenis");
  if (slot == 0) MeldFout(Rij, Item, "onbekende gebeurtenis");
  // Callers only test for 0, so the -1 of a character that is no event is folded into it.
  return std::max(slot, 0);
}

// Slots count from 1. Callers must have dropped slot 0 first, because it would index outside the
// array.
TUitFunctieGebeurtenis& Slot(TUitFunctie& Regels, int Slot) {
  return Regels.Gebeurtenissen[static_cast<size_t>(Slot - 1)];
}

}  // namespace

// Two notations lead to a slot: bytes 131..141 give 1..11, and the digits '1'..'8' give 1..8 while
// '9' gives 10. Slots 9 and 11 are therefore reachable only through the byte form. 0 means an
// event out of range, -1 no event character at all.
int GeefGebeurtenisSlot(char Teken) {
  // Plain char may be signed; without the cast the codes from 130 up would compare as negative.
  const auto c = static_cast<uint8_t>(Teken);
  if (c >= 130) {
    const int slot = c - 130;
    return slot >= 1 && slot <= 11 ? slot : 0;
  }
  if (c >= '0' && c <= '9') {
    const int d = c - '0';
    return d == 9 ? 10 : d;
  }
  return -1;
}

// Each entry is a function letter ('0' for the light), an action ('a' on, '*' recalculate,
// otherwise off) and a time code. Entries still in the future are collected in their old order and
// written back; due ones are carried out and disappear.
void VerwerkFunctieSchakelingen(TLokRij& Rij) {
  const std::string rij = Rij.FunctieSchakelingen();
  std::string blijft;
  bool herbereken = false;
  const bool geenGeluid = IsGeenGeluidMenu();
  // A torn-off tail shorter than an entry cannot be read and is dropped.
  for (size_t p = 0; p + kSchakelingLengte <= rij.size(); p += kSchakelingLengte) {
    const std::string entry = rij.substr(p, kSchakelingLengte);
    if (LeesTijdCode(entry.substr(2)) > u_varia::TickNu) {
      blijft += entry;
      continue;
    }
    const char letter = entry[0];
    const bool aan = entry[1] == 'a';
    if (entry[1] == '*') {
      herbereken = true;
    } else if (letter == '0') {
      if (aan != Rij.LichtStand) {
        ZetLicht(Rij, aan);
        Rij.Versturen() = true;
      }
    } else if (TLokFunc* f = ZoekLetter(Rij, letter)) {
      // The due entry is dropped here, not postponed. BepaalFunctieStanden does not mute the
      // output of a toggle sound function, so its silence depends on leaving the wanted state
      // alone.
      if (geenGeluid && f->Geluid() && f->Toggle()) continue;
      f->Gewenst() = aan;
      Rij.FunctiesGewijzigd = true;
    }
  }
  Rij.FunctieSchakelingen() = blijft;
  // Recalculating can plan new switches through PlanNaWijziging, so it comes after the write-back
  // above; the other way round the older list would overwrite them.
  if (herbereken) BepaalFunctieStanden(Rij);
}

void BepaalFunctieStanden(TLokRij& Rij) {
  bool geenGeluid = IsGeenGeluidMenu();
  bool geenRook = IsGeenRookMenu();
  if (!(geenGeluid && geenRook)) {
    u_varrdn::TBlok* blok = Rij.HuidigBlok;
    // A locomotive with traction role 2 and no block of its own takes the sound and smoke settings
    // of its leader's block.
    if (!blok && Rij.TractieRol == 2 && Rij.Leider) blok = Rij.Leider->HuidigBlok;
    if (blok) {
      geenGeluid = geenGeluid || blok->GeluidDempen;
      geenRook = geenRook || blok->RookUit;
    }
  }
  const int64_t nu = u_varia::TickNu;
  // Braking to a stop still counts as running: the wanted step is 0 but the current step is not
  // yet.
  const bool rijdt = Rij.GewensteStap != 0 || Rij.HuidigeStap() != 0;
  std::string standen;
  for (auto& [sleutel, functie] : Rij.Functies) {
    TLokFunc& f = *functie;
    // Schakelmoment delays behaviours 4 and 5 after a stop. With moment 5000 and tick 4000,
    // behaviour 4 stays on and behaviour 5 stays off. At tick 5001 the moment is cleared to 0 and
    // both change over.
    if (f.Schakelmoment() > 0 && f.Schakelmoment() < nu) f.Schakelmoment() = 0;
    switch (f.Gedrag()) {
      case 2: f.Gewenst() = true; break;
      case 3: f.Gewenst() = false; break;
      case 4: f.Gewenst() = rijdt || f.Schakelmoment() > nu; break;
      case 5: f.Gewenst() = !rijdt && f.Schakelmoment() < nu; break;
      default: break;
    }
    // A direction value other than 0, 1 or 2 leaves this false and so keeps the output off.
    bool richting = false;
    switch (f.Richting()) {
      case 0: richting = true; break;
      case 1: richting = Rij.Vooruit; break;
      case 2: richting = !Rij.Vooruit; break;
      default: break;
    }
    // Muting, smoke and direction affect only the output. The wanted state remains, so the
    // function returns by itself once the obstacle is gone.
    f.Uitgang() = f.Aansturen() && f.Gewenst() && !(f.Geluid() && geenGeluid && !f.Toggle()) &&
                  !(f.Rook() && geenRook) && richting;
    if (f.Gewenst() != f.VorigGewenst()) {
      // The comparison uses the wanted state, so timers also run for a muted function. Updating
      // VorigGewenst afterwards makes each change plan its switch only once.
      if ((f.Gedrag() == 1 || f.Gedrag() == 6) && f.Tijdsduur() > 0) PlanNaWijziging(Rij, f);
      f.VorigGewenst() = f.Gewenst();
    }
    standen += f.Letter;
    standen += f.Uitgang() ? '1' : '0';
  }
  // The states form one string such as "A1B0"; a command is requested only when it differs from
  // the previous one.
  if (standen != Rij.FunctieUitgangen()) {
    Rij.FunctieUitgangen() = standen;
    Rij.Versturen() = true;
  }
}

void ZetFunctieGewenst(TLokRij& Rij, uint8_t Nummer, bool Stand) {
  // Number 1 becomes 'A', 2 becomes 'B' and so on. A number without a matching function is
  // ignored.
  if (TLokFunc* f = ZoekLetter(Rij, static_cast<char>(Nummer + 64))) f->Gewenst() = Stand;
}

void WisFunctieRegels(TLokRij& Rij) { Rij.FunctieRegels().clear(); }

// Finds the rules of a key or appends an empty set. The sets live behind unique_ptr, so a returned
// reference survives growth of the list, but not WisFunctieRegels.
TUitFunctie& GeefUitFunctie(TLokRij& Rij, const std::string& Sleutel) {
  for (auto& [sleutel, regels] : Rij.FunctieRegels())
    if (sleutel == Sleutel && regels) return *regels;
  Rij.FunctieRegels().emplace_back(Sleutel, std::make_unique<TUitFunctie>());
  return *Rij.FunctieRegels().back().second;
}

std::vector<std::string> SplitsActieItems(const std::string& Tekst) {
  // An item is an event character, a second header character and pairs of
  // a key and its code. A code may be any byte, the "," and "/" of the
  // kick-start steps 12 and 15 among them: a "," ends an item only where a
  // key would stand.
  std::vector<std::string> items;
  std::string item;
  for (char c : Tekst) {
    // Keys stand at even positions from 2. In "1xA,,2xB1" the first comma is at position 3 and is
    // the code of A; the second is at 4 and ends the item, giving "1xA," and "2xB1".
    const bool sleutelPlaats = item.size() < 2 || item.size() % 2 == 0;
    if (c == ',' && sleutelPlaats) {
      if (!item.empty()) items.push_back(std::move(item));
      item.clear();
      continue;
    }
    item += c;
  }
  if (!item.empty()) items.push_back(std::move(item));
  return items;
}

void LeesFunctieItems(TLokRij& Rij, const std::string& Sleutel, const std::string& Tekst) {
  for (const std::string& item : SplitsActieItems(Tekst)) {
    const int slot = SlotVanItem(Rij, item);
    if (slot == 0) continue;
    // A key without a code at the end of the item is ignored. GeefUitFunctie is called only after
    // a pair passes its checks, so rejected pairs leave no empty rule set behind.
    for (size_t i = 2; i + 1 < item.size(); i += 2) {
      const char c = item[i];
      const char s = item[i + 1];
      if (c == '0') {
        if (!Rij.LichtAansturen && !Rij.Telex()) continue;
        TUitFunctie& regels = GeefUitFunctie(Rij, Sleutel);
        Slot(regels, slot).Licht = static_cast<uint8_t>(s);
        regels.LichtGenomen = true;
        // An explicit light rule overrides the value that LeesFunctieRegels set before reading the
        // lines.
        Rij.LichtUitBijStilstand = false;
      } else if (c == '1') {
        // Kick-start steps are stored 32 higher, so ',' (44) means step 12. A lower code would
        // wrap around in the subtraction.
        if (u_varia::DigitaalSysteem != kDinamo || static_cast<uint8_t>(s) < 32) continue;
        TUitFunctie& regels = GeefUitFunctie(Rij, Sleutel);
        Slot(regels, slot).Kickstart = static_cast<uint8_t>(static_cast<uint8_t>(s) - 32);
        regels.KickstartGenomen = true;
      } else {
        TLokFunc* f = ZoekLetter(Rij, c);
        if (!f || f->Gedrag() != 6) continue;
        TUitFunctie& regels = GeefUitFunctie(Rij, Sleutel);
        // Letters and Codes run parallel: the code at a position belongs to the letter at that
        // position. The set's own Letters holds each letter once, over all events.
        Slot(regels, slot).Letters += c;
        Slot(regels, slot).Codes += s;
        if (regels.Letters.find(c) == std::string::npos) regels.Letters += c;
      }
    }
  }
}

void LeesGeluidItems(TLokRij& Rij, const std::string& Sleutel, const std::string& Tekst) {
  for (const std::string& item : veldlezer::SplitsItems(Tekst, ',')) {
    if (item.size() < 3) continue;
    const int slot = SlotVanItem(Rij, item);
    if (slot == 0) continue;
    const std::string rest = item.substr(2);
    // The chance follows the last "$": a sound file's name may hold one.
    const size_t dollar = rest.rfind('$');
    const std::optional<int32_t> kans =
        dollar == std::string::npos ? std::nullopt : veldlezer::AlsGetal(rest.substr(dollar + 1));
    // A missing "$" and an unreadable number both end here. "1xhorn.wav$50" yields sound
    // "horn.wav" with chance 50; a chance of 300 is stored as 255.
    if (!kans) {
      MeldFout(Rij, item, "geen kans");
      continue;
    }
    TUitFunctie& regels = GeefUitFunctie(Rij, Sleutel);
    Slot(regels, slot).Geluid = rest.substr(0, dollar);
    Slot(regels, slot).GeluidKans = static_cast<uint8_t>(std::clamp<int32_t>(*kans, 0, 255));
    regels.GeluidGenomen = true;
  }
}

void LeesSchakelItems(TLokRij& Rij, const std::string& Sleutel, const std::string& Tekst) {
  for (const std::string& item : veldlezer::SplitsItems(Tekst, ',')) {
    if (item.size() < 6) continue;
    // After the two header characters come address, state and decoder kind, separated by colons:
    // "1x20:1:3" is address 20, state 1, kind 3.
    const std::vector<std::string> waarden = platform::Splits(std::string_view(item).substr(2), ':');
    if (waarden.size() < 3) continue;
    const int slot = SlotVanItem(Rij, item);
    if (slot == 0) continue;
    const auto adres = veldlezer::AlsGetal(waarden[0]);
    const auto stand = veldlezer::AlsGetal(waarden[1]);
    const auto soort = veldlezer::AlsGetal(waarden[2]);
    if (!adres || !stand || !soort) {
      MeldFout(Rij, item, "geen getal");
      continue;
    }
    // The ranges are checked before the casts below, which would otherwise cut a large number down
    // to a different, valid-looking address or kind.
    if (!u_varrdn::f_mdi || *adres < 0 || *adres > 0xFFFF || *soort < 0 || *soort > 255) continue;
    const uint8_t decSoort = U_basis::CorrigeerDecoderSoort(static_cast<uint8_t>(*soort));
    u_varrdn::TWisselDec* decoder = nullptr;
    // The first decoder of the corrected kind whose range includes the address wins; without one
    // the item is skipped and no rule set is made.
    for (u_varrdn::TWisselDec* d : u_varrdn::f_mdi->WisselDecoders)
      if (d && d->Soort == decSoort && d->NummerVan <= *adres && *adres <= d->NummerTot) {
        decoder = d;
        break;
      }
    if (!decoder) continue;
    TUitFunctie& regels = GeefUitFunctie(Rij, Sleutel);
    TUitFunctieGebeurtenis& g = Slot(regels, slot);
    g.Decoder = decoder;
    g.Uitgang = static_cast<uint16_t>(*adres);
    g.Waarde = static_cast<uint8_t>(std::clamp<int32_t>(*stand, 0, 255));
    regels.AccessoireGenomen = true;
  }
}

void LeesFunctieRegels(TLokRij& Rij) {
  WisFunctieRegels(Rij);
  // This must precede the lines, because a light item in them sets it to false.
  Rij.LichtUitBijStilstand = !Rij.Telex();
  u_varfil::TLokfLijst lijst;
  u_varfil::LeesLokf(Rij.LokId, &lijst);
  auto bestaat = [](int32_t Id) { return u_varrdn::f_mdi && u_varrdn::f_mdi->ZoekBlok(Id) != nullptr; };
  for (const u_varfil::TFileLokf& regel : lijst) {
    const int32_t blokId = regel.BlokIdIn;
    const int32_t vanBlokId = regel.BlokIdUit;
    // The target block must exist, except in the general rule with target 0 and origin -1. Without
    // a main window no block is found, so only that general rule remains.
    if (!(bestaat(blokId) || (blokId == 0 && vanBlokId == -1))) continue;
    if (!(vanBlokId < 0 || bestaat(vanBlokId))) continue;
    std::string sleutel;
    // Origin 12 and target 15 give "12>15", target 15 with a negative origin gives "B15", and the
    // general rule gives "*". Lines with the same key add to one rule set.
    if (vanBlokId >= 0)
      sleutel = std::to_string(vanBlokId) + ">" + std::to_string(blokId);
    else if (blokId < 1)
      sleutel = "*";
    else
      sleutel = "B" + std::to_string(blokId);
    if (!regel.LocFunc.empty()) LeesFunctieItems(Rij, sleutel, regel.LocFunc);
    if (!regel.Geluid.empty()) LeesGeluidItems(Rij, sleutel, regel.Geluid);
    if (!regel.Schakel.empty()) LeesSchakelItems(Rij, sleutel, regel.Schakel);
  }
  // Runs last, when the rules and LichtUitBijStilstand have their final values.
  LokDiensten().BepaalLichtModus(Rij);
}

}  // namespace u_lok
