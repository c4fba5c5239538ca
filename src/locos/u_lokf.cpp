/*
 * Turns the compact texts in which a rule stores its function actions, sounds and switch commands
 * into tables with one entry per event row, and back again. LaadRegels builds the sorted rule list
 * from stored records, with the block numbers from LeesBlokNummers, and NaarBestand turns that
 * list into records again. In between a rule keeps its three texts as they are: the Lees and
 * Schrijf pairs decode and encode them on demand. KopieerKolom and PlakKolom carry the actions of
 * one function key through a clipboard text. Nothing is cached here, so block numbers must be read
 * before rules are loaded or pasted.
 */
#include "u_lokf.h"

#include <algorithm>

#include "mappen.h"
#include "u_lok_functies.h"
#include "u_prcfil.h"
#include "u_varfil_tabel.h"
#include "u_varia.h"
#include "veldlezer.h"

namespace u_lokf {

namespace {

// The first code of the four delayed kinds.
constexpr int kVertraagdBegin[4] = {100, 140, 180, 220};

std::string Getal(int v) { return std::to_string(v); }

// Fills in "@" plus one digit with the time at that index: with Tijden[3] = 15, "Aan na @3s"
// becomes "Aan na 15s". An "@" without a digit after it stays as it is.
std::string VervangTijd(const std::string& Tekst, const uint8_t Tijden[10]) {
  std::string uit;
  for (size_t i = 0; i < Tekst.size(); ++i) {
    if (Tekst[i] == '@' && i + 1 < Tekst.size() && Tekst[i + 1] >= '0' && Tekst[i + 1] <= '9') {
      uit += Getal(Tijden[Tekst[i + 1] - '0']);
      ++i;
    } else {
      uit += Tekst[i];
    }
  }
  return uit;
}

// The row items of a list of sounds or switch actions: split at every ",".
template <typename F>
void VoorElkItem(const std::string& Tekst, F&& Doe) {
  // The comma separates items whatever stands inside them, so a value that contains one would be
  // cut in two; IsGeldigeGeluidsnaam refuses such names.
  for (const std::string& item : veldlezer::SplitsItems(Tekst, ',')) {
    if (item.size() < 2 || item[1] != ':') continue;
    const int rij = RijVanTeken(item[0]);
    if (rij > 0) Doe(rij, item.substr(2));
  }
}

// BlokId 0 stands for every block and VanId -1 for no from-block, so neither is looked up. Without
// a block file nothing can be checked and the rule is accepted; otherwise it would be lost at
// load.
bool HeeftBlokken(const TBlokNummers& Blokken, int32_t BlokId, int32_t VanId) {
  if (!Blokken.Bestand) return true;
  if (BlokId != 0 && Blokken.Nummer(BlokId) == 0) return false;
  if (VanId != -1 && Blokken.Nummer(VanId) == 0) return false;
  return true;
}

// Looks up the numbers next to the ids, because InvoegPlaats sorts and RegelTekst prints by
// number. An id that is not known gets number 0.
TRegel MaakRegel(int32_t BlokId, int32_t VanId, const TBlokNummers& Blokken) {
  TRegel r;
  r.BlokId = BlokId;
  r.VanId = VanId;
  r.BlokNr = BlokId ? Blokken.Nummer(BlokId) : 0;
  r.VanNr = VanId != -1 ? Blokken.Nummer(VanId) : 0;
  return r;
}

}  // namespace

// Delayed actions start at 4, ten to a kind: action 27 gives (27 - 4) / 10 = kind 2 and remainder
// 3, so code 180 + 3 = 183. Action 0 and numbers out of range give 0, which ZetActie takes as
// "remove". kActies may not exceed 44, or the index runs past the four kinds.
char ActieCode(int Actie) {
  switch (Actie) {
    case 1: return 'A';
    case 2: return 'U';
    case 3: return 'T';
    default: break;
  }
  if (Actie < 4 || Actie >= kActies) return 0;
  const int soort = (Actie - 4) / 10;
  return static_cast<char>(kVertraagdBegin[soort] + (Actie - 4) % 10);
}

// The inverse of ActieCode: 183 gives 4 + 2 * 10 + 3 = 27. Code 0 gives -1 and not action 0, so a
// caller must handle "no action" itself.
int ActieVanCode(char Code) {
  if (Code == 'A') return 1;
  if (Code == 'U') return 2;
  if (Code == 'T') return 3;
  // Codes from 128 up are negative where char is signed; without this cast they would match none
  // of the ranges.
  const int c = static_cast<uint8_t>(Code);
  for (int soort = 0; soort < 4; ++soort)
    if (c >= kVertraagdBegin[soort] && c < kVertraagdBegin[soort] + 10)
      return 4 + soort * 10 + (c - kVertraagdBegin[soort]);
  return -1;
}

// The index of a text is its action number, so the kinds must stay in the order of
// kVertraagdBegin. With Licht the toggle and the last two kinds drop out, which leaves 23 texts
// whose index LichtNaarActie converts.
std::vector<std::string> ActieTeksten(const uint8_t Tijden[10], bool Licht) {
  std::vector<std::string> uit = {"-", "Aan", "Uit"};
  if (!Licht) uit.push_back("Toggle");
  const char* const voor[4] = {"Aan na ", "Uit na ", "", "Toggle na "};
  const char* const na[4] = {"s", "s", "s aan", "s"};
  for (int soort = 0; soort < (Licht ? 2 : 4); ++soort)
    for (int n = 0; n < 10; ++n) uit.push_back(VervangTijd(voor[soort] + ("@" + Getal(n)) + na[soort], Tijden));
  return uit;
}

// The light list lacks action 3 (toggle), so from index 3 on it runs one behind: index 3 is action
// 4 and index 22 is action 23. The way back gives -1 for toggle and for actions from 24 up, which
// the light list does not hold.
int LichtNaarActie(int Index) { return Index < 3 ? Index : Index + 1; }
int ActieNaarLicht(int Actie) {
  if (Actie >= 0 && Actie < 3) return Actie;
  if (Actie >= 4 && Actie < 24) return Actie - 1;
  return -1;
}

// Row 0 means "no row": negative slots are raised to it and readers skip it. Real rows count from
// 1, so the tables are indexed by row directly and entry 0 stays unused.
int RijVanTeken(char Teken) { return std::max(u_lok::GeefGebeurtenisSlot(Teken), 0); }
char RijTeken(int Rij) { return static_cast<char>(130 + Rij); }

// An item is a row character, a separator and then pairs of key and code from position 2. A last
// character without a partner is ignored. When a key occurs twice in a row, the later code wins,
// because ZetActie overwrites.
TActieRijen LeesActies(const std::string& Tekst) {
  TActieRijen rijen;
  for (const std::string& item : u_lok::SplitsActieItems(Tekst)) {
    if (item.size() < 2) continue;
    const int rij = RijVanTeken(item[0]);
    if (rij == 0) continue;
    for (size_t i = 2; i + 1 < item.size(); i += 2) ZetActie(rijen[static_cast<size_t>(rij)], item[i], item[i + 1]);
  }
  return rijen;
}

// Rows come out in ascending order and rows without actions are left out. Row 1 with key '0' and
// code 'A' becomes character 131 followed by ":0A".
std::string SchrijfActies(const TActieRijen& Rijen) {
  std::vector<std::string> items;
  for (int rij = 1; rij <= kRijen; ++rij) {
    const TActieRij& r = Rijen[static_cast<size_t>(rij)];
    if (r.empty()) continue;
    // The braces matter: they make a string of these two characters, whereas parentheses would
    // select the constructor that takes a count and a fill character.
    std::string item{RijTeken(rij), ':'};
    for (const auto& [sleutel, code] : r) item += std::string{sleutel, code};
    items.push_back(item);
  }
  return veldlezer::VoegSamen(items, ',');
}

char GeefActie(const TActieRij& Rij, char Sleutel) {
  for (const auto& [s, c] : Rij)
    if (s == Sleutel) return c;
  return 0;
}

// Keeps at most one entry per key. Code 0 removes the entry instead of being stored, so GeefActie
// can return 0 for "not set". An overwritten key keeps its place in the row.
void ZetActie(TActieRij& Rij, char Sleutel, char Code) {
  auto plek = std::find_if(Rij.begin(), Rij.end(), [&](const auto& p) { return p.first == Sleutel; });
  if (Code == 0) {
    if (plek != Rij.end()) Rij.erase(plek);
  } else if (plek != Rij.end()) {
    plek->second = Code;
  } else {
    Rij.emplace_back(Sleutel, Code);
  }
}

// Drops the actions of keys that do not occur in Sleutels; an empty Sleutels therefore clears
// everything. The text is also rewritten in row order, so it can change even when no action is
// dropped.
std::string SchoonActies(const std::string& Tekst, const std::string& Sleutels) {
  TActieRijen rijen = LeesActies(Tekst);
  for (TActieRij& r : rijen)
    r.erase(std::remove_if(r.begin(), r.end(),
                           [&](const auto& p) { return Sleutels.find(p.first) == std::string::npos; }),
            r.end());
  return SchrijfActies(rijen);
}

TGeluiden LeesGeluiden(const std::string& Tekst) {
  TGeluiden rijen;
  VoorElkItem(Tekst, [&](int rij, const std::string& rest) {
    // The chance follows the last "$"; a name may hold a drive letter's ":".
    const size_t dollar = rest.rfind('$');
    TGeluid& g = rijen[static_cast<size_t>(rij)];
    // Without a "$" the position is npos and substr takes the whole text as the name.
    g.Bestand = rest.substr(0, dollar);
    // A chance that is missing or not a number becomes 100, and others are clamped: "bel.wav$250"
    // gives 100 and "bel.wav$0" gives 1.
    const auto kans = dollar == std::string::npos ? std::nullopt : veldlezer::AlsGetal(rest.substr(dollar + 1));
    g.Kans = kans ? std::clamp(*kans, 1, 100) : 100;
  });
  return rijen;
}

std::string SchrijfGeluiden(const TGeluiden& Rijen) {
  std::vector<std::string> items;
  for (int rij = 1; rij <= kRijen; ++rij) {
    const TGeluid& g = Rijen[static_cast<size_t>(rij)];
    if (g.Bestand.empty()) continue;
    items.push_back(std::string{RijTeken(rij), ':'} + g.Bestand + "$" + Getal(g.Kans));
  }
  return veldlezer::VoegSamen(items, ',');
}

bool IsGeldigeGeluidsnaam(const std::string& Naam) { return Naam.find(',') == std::string::npos; }

TSchakels LeesSchakels(const std::string& Tekst) {
  TSchakels rijen;
  VoorElkItem(Tekst, [&](int rij, const std::string& rest) {
    // The + 2 counts the row character and colon that VoorElkItem has already cut off, so the
    // limit of 6 applies to the whole item.
    if (rest.size() + 2 < 6) return;
    const std::vector<std::string> delen = veldlezer::SplitsItems(rest, ':');
    if (delen.size() < 3) return;
    const auto nummer = veldlezer::AlsGetal(delen[0]);
    const auto soort = veldlezer::AlsGetal(delen[2]);
    // A rejected item leaves its row untouched. Number 0 is refused because SchrijfSchakels treats
    // a number below 1 as an empty row.
    if (!nummer || *nummer < 1 || !soort) return;
    TSchakel& s = rijen[static_cast<size_t>(rij)];
    s.Nummer = *nummer;
    s.Afbuigend = delen[1] == "1";
    s.Soort = *soort;
  });
  return rijen;
}

// Writes number, direction and kind: number 12, Afbuigend true and kind 0 give "12:1:0" after the
// row prefix.
std::string SchrijfSchakels(const TSchakels& Rijen) {
  std::vector<std::string> items;
  for (int rij = 1; rij <= kRijen; ++rij) {
    const TSchakel& s = Rijen[static_cast<size_t>(rij)];
    if (s.Nummer < 1) continue;
    items.push_back(std::string{RijTeken(rij), ':'} + Getal(s.Nummer) + ":" + (s.Afbuigend ? "1" : "0") + ":" +
                    Getal(s.Soort));
  }
  return veldlezer::VoegSamen(items, ',');
}

std::string RegelTekst(const TRegel& R) {
  if (R.BlokId == 0) return "In ieder blok";
  std::string t = "Blok " + Getal(R.BlokNr);
  if (R.VanId != -1) t += " komend uit blok " + Getal(R.VanNr);
  return t;
}

// Keeps three groups in order: the rule for every block, rules without a from-block by block
// number, then rules with one by block and from-block number. In the list "every block, 3, 3 from
// 5", both a new 7 and a new 3 from 4 go to index 2. Equal numbers go after the existing ones.
// BlokNr and VanNr must be filled in beforehand.
size_t InvoegPlaats(const std::vector<TRegel>& Regels, const TRegel& R) {
  if (R.BlokId == 0) return 0;
  for (size_t i = 0; i < Regels.size(); ++i) {
    const TRegel& o = Regels[i];
    if (o.BlokId == 0) continue;
    if (R.VanId == -1) {
      if (o.VanId != -1 || o.BlokNr > R.BlokNr) return i;
    } else if (o.VanId != -1 && (o.BlokNr > R.BlokNr || (o.BlokNr == R.BlokNr && o.VanNr > R.VanNr))) {
      return i;
    }
  }
  return Regels.size();
}

// Returns 0 for an unknown id, which HeeftBlokken reads as a block that does not exist.
int32_t TBlokNummers::Nummer(int32_t Id) const {
  for (const auto& [id, nr] : IdNr)
    if (id == Id) return nr;
  return 0;
}

TBlokNummers LeesBlokNummers() {
  TBlokNummers b;
  // Recorded apart from the list, so that "no block file" (keep all rules) differs from "a file
  // without this block" (drop the rule).
  b.Bestand = u_varia::DatabaseGeldig && platform::BestaatBestand(platform::ZoekInMap(u_varfil::DatabaseMap(), "Blok.dba"));
  std::vector<std::string> nummers, ids;
  u_prcfil::BepaalBlokNummers(&nummers, &ids);
  // The two lists run in parallel, and the loop stops at the shorter one. Pairs in which either
  // text is not a number are skipped.
  for (size_t i = 0; i < nummers.size() && i < ids.size(); ++i) {
    const auto id = veldlezer::AlsGetal(ids[i]);
    const auto nr = veldlezer::AlsGetal(nummers[i]);
    if (id && nr) b.IdNr.emplace_back(*id, *nr);
  }
  return b;
}

// Records with three empty texts, or with a block that no longer exists, are left out, so saving
// the result through NaarBestand removes them from the stored list as well.
std::vector<TRegel> LaadRegels(const u_varfil::TLokfLijst& Bestand, const TBlokNummers& Blokken) {
  std::vector<TRegel> regels;
  for (const u_varfil::TFileLokf& f : Bestand) {
    if (f.LocFunc.empty() && f.Geluid.empty() && f.Schakel.empty()) continue;
    if (!HeeftBlokken(Blokken, f.BlokIdIn, f.BlokIdUit)) continue;
    TRegel r = MaakRegel(f.BlokIdIn, f.BlokIdUit, Blokken);
    r.Acties = f.LocFunc;
    r.Geluiden = f.Geluid;
    r.Schakels = f.Schakel;
    // std::move only casts here; r is still intact when InvoegPlaats reads it, whichever argument
    // is evaluated first.
    regels.insert(regels.begin() + static_cast<std::ptrdiff_t>(InvoegPlaats(regels, r)), std::move(r));
  }
  // Guarantees a rule for every block at the front, also for an empty file. This relies on a
  // default TRegel having BlokId 0.
  if (regels.empty() || regels.front().BlokId != 0) regels.insert(regels.begin(), TRegel{});
  return regels;
}

// Rules without any content are written too; LaadRegels drops them at the next load and adds the
// general one again.
u_varfil::TLokfLijst NaarBestand(const std::vector<TRegel>& Regels) {
  u_varfil::TLokfLijst uit;
  for (const TRegel& r : Regels) {
    u_varfil::TFileLokf f;
    f.BlokIdIn = r.BlokId;
    f.BlokIdUit = r.VanId;
    f.LocFunc = r.Acties;
    f.Geluid = r.Geluiden;
    f.Schakel = r.Schakels;
    uit.push_back(std::move(f));
  }
  return uit;
}

// A function gets a column only when it has a description and the behaviour kUitgebreid. Those
// from F.Stuur are set between "> <" to tell them apart from those from F.Lok.
std::vector<TKolom> BepaalFunctieKolommen(const u_lokfunctie::TFunctieLijsten& F, bool Functies, bool Licht,
                                          bool Telex, bool Kickstart) {
  std::vector<TKolom> uit;
  if (Functies) {
    for (const u_lokfunctie::TFuncRec& f : F.Lok)
      if (!f.Omschrijving.empty() && f.Gedrag == u_lokfunctie::kUitgebreid) uit.push_back({f.Sleutel, f.Omschrijving});
    for (const u_lokfunctie::TFuncRec& f : F.Stuur)
      if (!f.Omschrijving.empty() && f.Gedrag == u_lokfunctie::kUitgebreid)
        uit.push_back({f.Sleutel, "> " + f.Omschrijving + " <"});
  }
  // Light and telex share key '0', so there is one column for both and the telex title wins.
  if (Licht || Telex) uit.push_back({'0', Telex ? "Telex" : "Licht"});
  if (Kickstart) uit.push_back({'1', "Kickstart"});
  return uit;
}

std::string Sleutels(const std::vector<TKolom>& Kolommen) {
  std::string s;
  for (const TKolom& k : Kolommen) s += k.Sleutel;
  return s;
}

// The text starts with the scope, "-1|-1|" for all rules or the ids of the one rule, followed by
// tab-separated items such as "12/-1/", row character, ":A". The function key is not included, so
// the column can be pasted under another key.
std::string KopieerKolom(const std::vector<TRegel>& Regels, char Sleutel, const TRegel* Alleen) {
  std::vector<std::string> items;
  for (const TRegel& r : Regels) {
    if (Alleen && (r.BlokId != Alleen->BlokId || r.VanId != Alleen->VanId)) continue;
    const TActieRijen rijen = LeesActies(r.Acties);
    for (int rij = 1; rij <= kRijen; ++rij) {
      const char code = GeefActie(rijen[static_cast<size_t>(rij)], Sleutel);
      if (code) items.push_back(Getal(r.BlokId) + "/" + Getal(r.VanId) + "/" + std::string{RijTeken(rij), ':', code});
    }
  }
  const std::string voor = Alleen ? Getal(Alleen->BlokId) + "|" + Getal(Alleen->VanId) + "|" : "-1|-1|";
  return voor + veldlezer::VoegSamen(items, '\t');
}

// Returns false on an unreadable scope before anything has changed. Otherwise the column is
// replaced, not merged.
bool PlakKolom(std::vector<TRegel>& Regels, char Sleutel, const std::string& Clip, const TBlokNummers& Blokken) {
  const size_t p1 = Clip.find('|');
  const size_t p2 = p1 == std::string::npos ? p1 : Clip.find('|', p1 + 1);
  if (p2 == std::string::npos) return false;
  const auto blok = veldlezer::AlsGetal(Clip.substr(0, p1));
  const auto van = veldlezer::AlsGetal(Clip.substr(p1 + 1, p2 - p1 - 1));
  if (!blok || !van) return false;
  const bool alle = *blok == -1 && *van == -1;
  for (TRegel& r : Regels) {
    if (!alle && (r.BlokId != *blok || r.VanId != *van)) continue;
    TActieRijen rijen = LeesActies(r.Acties);
    // Clearing comes first, so that rows that were empty in the copied column end up empty here
    // too.
    for (TActieRij& rij : rijen) ZetActie(rij, Sleutel, 0);
    r.Acties = SchrijfActies(rijen);
  }
  for (const std::string& item : veldlezer::SplitsItems(Clip.substr(p2 + 1), '\t')) {
    // Block and from-block end at the first two "/": the code may be one.
    const size_t s1 = item.find('/');
    const size_t s2 = s1 == std::string::npos ? s1 : item.find('/', s1 + 1);
    // After the second "/" exactly three characters must follow: row, ":" and code. For "12/-1/"
    // that slash is at position 5, so the item is 9 long. Items of another form are skipped and
    // the rest is still pasted.
    if (s2 == std::string::npos || item.size() != s2 + 4) continue;
    const auto b = veldlezer::AlsGetal(item.substr(0, s1));
    const auto v = veldlezer::AlsGetal(item.substr(s1 + 1, s2 - s1 - 1));
    const int rij = RijVanTeken(item[s2 + 1]);
    if (!b || !v || rij == 0 || item[s2 + 2] != ':') continue;
    auto plek = std::find_if(Regels.begin(), Regels.end(),
                             [&](const TRegel& r) { return r.BlokId == *b && r.VanId == *v; });
    if (plek == Regels.end()) {
      // A copied rule that is absent here is created, but not for a block this database does not
      // have.
      if (!HeeftBlokken(Blokken, *b, *v)) continue;
      TRegel nieuw = MaakRegel(*b, *v, Blokken);
      // The insert may move the list in memory, so plek has to take the iterator it returns.
      plek = Regels.insert(Regels.begin() + static_cast<std::ptrdiff_t>(InvoegPlaats(Regels, nieuw)), nieuw);
    }
    TActieRijen rijen = LeesActies(plek->Acties);
    ZetActie(rijen[static_cast<size_t>(rij)], Sleutel, item[s2 + 3]);
    plek->Acties = SchrijfActies(rijen);
  }
  return true;
}

}  // namespace u_lokf
