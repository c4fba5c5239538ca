// Departure conditions of fixed-route rows.
#include "u_dvhvertrek.h"

#include <algorithm>
#include <cmath>

#include "veldlezer.h"

namespace u_dvhvertrek {

namespace {

// Converts the departure condition of a row between its text and a struct per stop behaviour, and
// checks whether the choices are complete. The readers start from the struct's defaults and
// replace what is missing or out of range by a default, a limit or a "none" value. The Controleer
// functions look for those "none" values and return the message to show. For double traction the
// writer itself refuses an incomplete condition, and its check relies on that.
std::optional<int32_t> GetalVan(const std::vector<std::string>& Items, size_t i) {
  return i < Items.size() ? veldlezer::AlsGetal(Items[i]) : std::nullopt;
}

// Items that are no number are skipped, so "1,x,3" gives 1 and 3; a start past the end gives an
// empty list.
std::vector<int32_t> GetallenVan(const std::vector<std::string>& Items, size_t Vanaf) {
  std::vector<int32_t> uit;
  for (size_t i = Vanaf; i < Items.size(); ++i)
    if (auto g = veldlezer::AlsGetal(Items[i])) uit.push_back(*g);
  return uit;
}

// Only the exact text "1" counts as set; a missing item is false.
bool Vlag(const std::vector<std::string>& Items, size_t i) { return i < Items.size() && Items[i] == "1"; }

std::string Bit(bool b) { return b ? "1" : "0"; }

}  // namespace

// ---- 3: minutes of the hour ----

std::vector<int> LeesMinuten(const std::string& Tekst) {
  std::vector<int> uit;
  // Minutes out of range and duplicates are dropped before sorting: "45,0,60,45" gives 0 and 45.
  for (int32_t m : GetallenVan(veldlezer::SplitsItems(Tekst, ','), 0))
    if (m >= 0 && m <= 59 && std::find(uit.begin(), uit.end(), m) == uit.end()) uit.push_back(m);
  std::sort(uit.begin(), uit.end());
  return uit;
}

std::string SchrijfMinuten(std::vector<int> Minuten) {
  // Sorts its own copy, so the caller's list keeps its order.
  std::sort(Minuten.begin(), Minuten.end());
  std::string uit;
  for (int m : Minuten) uit += (uit.empty() ? "" : ",") + std::to_string(m);
  return uit;
}

// ---- 4: occupancy points ----

TBezetmelders LeesBezetmelders(const std::string& Tekst) {
  TBezetmelders b;
  std::string lijst;
  if (!Tekst.empty() && Tekst[0] == '*') {
    // Any other character leaves the mode at 0, which ControleerBezetmelders reports as not
    // chosen.
    if (Tekst.size() >= 2 && Tekst[1] >= '1' && Tekst[1] <= '3') b.Modus = Tekst[1] - '0';
    // The list starts after "*", the mode digit and a comma: "*2,101,102" leaves "101,102".
    if (Tekst.size() > 3) lijst = Tekst.substr(3);
  } else {
    b.Modus = 2;
    lijst = Tekst;
  }
  b.Melders = GetallenVan(veldlezer::SplitsItems(lijst, ','), 0);
  return b;
}

std::string SchrijfBezetmelders(const TBezetmelders& B) {
  // Mode 0 is written as "*1", so a missing choice can be seen only in the struct, not in the
  // text.
  std::string uit = B.Modus == 2 ? "*2" : B.Modus == 3 ? "*3" : "*1";
  for (int m : B.Melders) uit += "," + std::to_string(m);
  return uit;
}

// ---- 5: train type in blocks ----

TTreintypeInBlok LeesTreintypeInBlok(const std::string& Tekst) {
  TTreintypeInBlok t;
  const auto items = veldlezer::SplitsItems(Tekst, ',');
  // Too few items give the defaults: no types, no blocks and Wanneer -1.
  if (items.size() <= 2) return t;
  t.Types = GetallenVan(veldlezer::SplitsItems(items[0], '|'), 0);
  // Anything but a single 0 or 1 keeps -1. In "3|7,1,12,15" the types are 3 and 7, Wanneer is 1
  // and the blocks are 12 and 15.
  if (items[1] == "0" || items[1] == "1") t.Wanneer = items[1][0] - '0';
  t.Blokken = GetallenVan(items, 2);
  return t;
}

std::string SchrijfTreintypeInBlok(const TTreintypeInBlok& T) {
  std::string uit;
  for (int32_t id : T.Types) uit += (uit.empty() ? "" : "|") + std::to_string(id);
  uit += ",";
  // Without a choice the item stays empty but its comma is written, so the blocks still start at
  // the third item.
  if (T.Wanneer == 0 || T.Wanneer == 1) uit += std::to_string(T.Wanneer);
  for (int32_t id : T.Blokken) uit += "," + std::to_string(id);
  return uit;
}

// ---- 10: wagon loading ----

std::string VulWagenladingAan(const std::string& Tekst) {
  std::string t = Tekst;
  // Counts again at each step, because each step can lengthen the text for the next one.
  auto aantal = [&t] { return t.empty() ? size_t{0} : veldlezer::SplitsItems(t, '|').size(); };
  // A text of fewer than five items is replaced as a whole, without a detector; nothing of it is
  // kept. Five items such as "12|500|10|4|5" are kept and become "12|500|10|4|5|1|0|0|0".
  if (aantal() < 5) t = "|1000|10|4|5";
  if (aantal() < 6) t += "|1";
  if (aantal() < 7) t += "|0|0|0";
  return t;
}

TWagenlading LeesWagenlading(const std::string& Tekst) {
  TWagenlading w;
  const auto items = veldlezer::SplitsItems(VulWagenladingAan(Tekst), '|');
  if (auto g = GetalVan(items, 0)) {
    w.Melder = *g;
    // A separate flag, so that detector number 0 differs from no detector.
    w.HeeftMelder = true;
  }
  // A missing number takes the default, and one out of range goes to the nearest limit: 20000
  // becomes 9990.
  w.EindeNaMs = std::clamp(GetalVan(items, 1).value_or(1000), 0, 9990);
  w.SnelGeijkt = std::clamp(GetalVan(items, 2).value_or(10), 1, 50);
  w.SnelDecoder = std::max(1, GetalVan(items, 3).value_or(4));
  w.Stoptijd = items.size() > 4 ? std::clamp(GetalVan(items, 4).value_or(4), 0, 60) : 5;
  w.OverslaanEerste = items.size() > 5 ? Vlag(items, 5) : true;
  w.AcloVolgende = GetalVan(items, 6).value_or(0);
  w.AcloSchuiftOp = GetalVan(items, 7).value_or(0);
  w.AcloAfbreken = GetalVan(items, 8).value_or(0);
  return w;
}

std::string SchrijfWagenlading(const TWagenlading& W) {
  // Without a detector the first item is empty, but its separator stays, so the other items keep
  // their positions.
  return (W.HeeftMelder ? std::to_string(W.Melder) : std::string()) + "|" + std::to_string(W.EindeNaMs) + "|" +
         std::to_string(W.SnelGeijkt) + "|" + std::to_string(W.SnelDecoder) + "|" + std::to_string(W.Stoptijd) +
         "|" + Bit(W.OverslaanEerste) + "|" + std::to_string(W.AcloVolgende) + "|" +
         std::to_string(W.AcloSchuiftOp) + "|" + std::to_string(W.AcloAfbreken);
}

// ---- 11: double traction ----

TTractie LeesTractie(const std::string& Tekst) {
  TTractie t;
  const auto items = veldlezer::SplitsItems(Tekst, '|');
  // The kind must be exactly one character; otherwise Soort stays 0 and no other item is read.
  if (items.empty() || items[0].size() != 1) return t;
  auto getal = [&](size_t i, int standaard) { return GetalVan(items, i).value_or(standaard); };
  switch (items[0][0]) {
    case 'W':
      t.Soort = 'W';
      t.Voorste = getal(1, -1);
      // A value outside the choices becomes -1, so that OntbrekendeDelen lists it as missing
      // instead of a choice being made up.
      if (t.Voorste != 0 && t.Voorste != 1) t.Voorste = -1;
      t.ToonRijwindow = Vlag(items, 2);
      t.LichtVoor = getal(3, -1);
      if (t.LichtVoor < 0 || t.LichtVoor > 4) t.LichtVoor = -1;
      t.LichtAchter = getal(4, -1);
      if (t.LichtAchter < 0 || t.LichtAchter > 4) t.LichtAchter = -1;
      t.Elektrisch = Vlag(items, 5);
      t.Vrijmaken = Vlag(items, 6);
      // The waiting time and speed belong to Vrijmaken; without it they are 0 whatever the text
      // holds, as SchrijfTractie also writes them.
      t.WachttijdKeren = t.Vrijmaken ? std::clamp(getal(7, 0), 0, 30) : 0;
      t.MaxSnelheid = t.Vrijmaken ? std::clamp(getal(8, 0), 0, 50) : 0;
      break;
    case 'A':
      t.Soort = 'A';
      t.Blok = std::max(0, getal(1, 0));
      t.KeerVoorAankoppelen = Vlag(items, 2);
      t.Handregelaar = getal(3, -1);
      // An absent item means 1, but one that is present and not 1 to 3 means none: "A|12|1|-1"
      // gives 1, "A|12|1|-1|7" gives 0.
      t.Vrijgave = items.size() > 4 ? getal(4, 0) : 1;
      if (t.Vrijgave < 1 || t.Vrijgave > 3) t.Vrijgave = 0;
      break;
    case 'L':
      t.Soort = 'L';
      t.Volgorde = getal(1, -1);
      if (t.Volgorde != 0 && t.Volgorde != 1) t.Volgorde = -1;
      // Negative block numbers become 0, the value for no block.
      t.VanBlok = std::max(0, getal(2, 0));
      t.NaarBlok = std::max(0, getal(3, 0));
      t.KeerVoorStart = Vlag(items, 4);
      break;
    default:
      break;
  }
  return t;
}

// Tests the same "none" values that LeesTractie sets. A Soort of 0 gives an empty list, so an
// empty list alone does not mean complete.
std::vector<std::string> OntbrekendeDelen(const TTractie& T) {
  std::vector<std::string> uit;
  switch (T.Soort) {
    case 'W':
      if (T.Voorste < 0) uit.push_back("- Welke locomotief wordt de voorste");
      if (T.LichtVoor < 0) uit.push_back("- Licht aansturen voorste loc");
      if (T.LichtAchter < 0) uit.push_back("- Licht aansturen achterste loc");
      break;
    case 'A':
      if (T.Blok <= 0) uit.push_back("- Met trein in blok");
      if (T.Vrijgave < 1) uit.push_back("- Vrijgave blok");
      break;
    case 'L':
      if (T.Volgorde < 0) uit.push_back("- Wegrijden van voorste locomotief");
      // The two blocks form one choice, so either one missing gives a single line.
      if (T.VanBlok <= 0 || T.NaarBlok <= 0) uit.push_back("- Start andere loc");
      break;
    default:
      break;
  }
  return uit;
}

std::string SchrijfTractie(const TTractie& T) {
  // The kind is tested separately because OntbrekendeDelen has nothing to list without one.
  if (!T.Soort || !OntbrekendeDelen(T).empty()) return {};
  auto n = [](int v) { return std::to_string(v); };
  switch (T.Soort) {
    case 'W':
      // The order must match the item numbers in LeesTractie: Voorste 0, lights 2 and 4 and no
      // flags give "W|0|0|2|4|0|0|0|0".
      return "W|" + n(T.Voorste) + "|" + Bit(T.ToonRijwindow) + "|" + n(T.LichtVoor) + "|" + n(T.LichtAchter) + "|" +
             Bit(T.Elektrisch) + "|" + Bit(T.Vrijmaken) + "|" + n(T.Vrijmaken ? T.WachttijdKeren : 0) + "|" +
             n(T.Vrijmaken ? T.MaxSnelheid : 0);
    case 'A':
      return "A|" + n(T.Blok) + "|" + Bit(T.KeerVoorAankoppelen) + "|" + n(T.Handregelaar) + "|" + n(T.Vrijgave);
    case 'L':
      return "L|" + n(T.Volgorde) + "|" + n(T.VanBlok) + "|" + n(T.NaarBlok) + "|" + Bit(T.KeerVoorStart);
    default:
      return {};
  }
}

// ---- Validation ----

std::string ControleerMinuten(const std::vector<int>& Minuten) {
  return Minuten.empty() ? "Er is onvoldoende ingevuld!" : "";
}

std::string ControleerBezetmelders(const TBezetmelders& B) {
  // Reports only the first problem, the empty list before the missing mode.
  if (B.Melders.empty()) return "Er is onvoldoende ingevuld!";
  if (B.Modus < 1 || B.Modus > 3) return "Nog opgeven wanneer trein verder mag rijden!";
  return {};
}

std::string ControleerTreintypeInBlok(const TTreintypeInBlok& T) {
  if (T.Types.empty()) return "Geen treintype geselecteerd!";
  if (T.Blokken.empty()) return "Geen blok geselecteerd!";
  if (T.Wanneer != 0 && T.Wanneer != 1) return "Nog aangeven wanneer locomotief mag vertrekken!";
  return {};
}

std::string ControleerWagenlading(const TWagenlading& W) {
  // Only the detector can be missing; the other fields start with a usable default.
  return W.HeeftMelder ? "" : "Bezetmeld is niet ingevuld!";
}

std::string ControleerTractie(const TTractie& T) {
  // Passing means that the writer produces a text, so check and writer can't disagree. Without a
  // kind, only the first line of the message appears.
  if (!SchrijfTractie(T).empty()) return {};
  std::string uit = "Nog niet alles is goed ingevuld!";
  for (const std::string& r : OntbrekendeDelen(T)) uit += "\n" + r;
  return uit;
}

}  // namespace u_dvhvertrek
