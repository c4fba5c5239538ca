// The restriction tables of a run record.
#include "u_lok_beperking.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <set>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "u_lok_blok.h"
#include "u_lok_diensten.h"
#include "u_varfil.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "veldlezer.h"
#include "Wissels.h"

namespace u_lok {

namespace {

using namespace u_systemen;

using u_varrdn::TBlok;
using u_varfil::TFileAclo;
using u_varfil::TFileDrgl;

// Log category of the restriction rebuild's notes.
constexpr uint32_t kLogBeperking = 64;

// Kinds of restriction items, as numbered in the overview and in the keys
// of the conditional entries.
enum Soort : int {
  // These numbers are also spelled out as text in the checks further down ("1:", "3:", "2:", "6:",
  // "11:", "4:"), and their two-digit form is the first sort key of the overview. Renumbering a
  // kind here without changing those prefixes makes a conditional item count as unconditional.
  kUitgesloten = 1, kAlleenBestemming = 2, kStopverbod = 3, kStopRichting = 4, kStopStilstand = 5,
  kRichting = 6, kStopkans = 7, kWissel = 8, kGecombineerd = 9, kKeren = 10, kGeenVertrek = 11,
  kOpties = 99,
};

TBlok* ZoekModelBlok(int32_t Id) { return u_varrdn::f_mdi ? u_varrdn::f_mdi->ZoekBlok(Id) : nullptr; }

std::optional<int32_t> BeperkingGetal(const std::string& Tekst) { return veldlezer::AlsGetal(platform::Trim(Tekst)); }

std::string Vlak(const char* Vorm, ...) __attribute__((format(printf, 1, 2)));
// The buffer holds 255 characters plus the terminator, and longer output is cut off without
// notice. Keep it for short column pieces; block descriptions of unknown length are appended
// outside it.
std::string Vlak(const char* Vorm, ...) {
  char buf[256];
  va_list args;
  va_start(args, Vorm);
  std::vsnprintf(buf, sizeof buf, Vorm, args);
  va_end(args);
  return buf;
}

// The state of one rebuild.
class Bouwer {
 public:
  Bouwer(TLokRij& Rij, int Modus) : rij_(Rij), modus_(Modus) {}

  void Bouw();
  std::string Tekst();
  std::string InfoRoutes() const { return infoRoutes_; }

 private:
  struct Toepassing {
    const TFileDrgl* Route = nullptr;
    bool Eigen = false;   // one of the locomotive's own routes ("L"/"R")
  };

  void Verzamel(std::vector<Toepassing>& Routes);
  bool IsUitgeschakeld(const TFileDrgl& Route) const;
  bool GeldtNu(const TFileDrgl& Route);
  void PasToe(const Toepassing& T);
  void VoegBlokkenToe(const TFileDrgl& Route, const std::string& Lijst, Soort S, std::vector<TBlok*>& Tabel,
                      std::vector<TBlok*>* Ook, TFileAclo* Voorwaarde);
  // The blocks of an item "id|id|..." in order; false when the item is
  // empty or names a block that is not known.
  bool BlokkenVanItem(const std::string& Item, std::vector<TBlok*>& Blokken);
  void VoegItemsToe(const TFileDrgl& Route, const std::string& Lijst, Soort S, const std::string& Voor,
                    std::set<std::string>& Tabel, std::set<std::string>* Ook, TFileAclo* Voorwaarde);
  void VoegReeksToe(const TFileDrgl& Route);
  // Records a conditional or unconditional item; true when it is new.
  void Voorwaardelijk(const std::string& Sleutel, bool Nieuw, TFileAclo* Voorwaarde);
  bool IsVoorwaardelijk(const std::string& Sleutel) const { return rij_.BlokVoorwaarden.count(Sleutel) != 0; }
  // A line carries either ready text in Data or a list of blocks; Blokken is printed only when
  // Data is empty.
  void Regel(Soort S, const TFileDrgl& Route, const std::string& Data, const std::vector<TBlok*>& Blokken,
             bool Ster);
  bool InThuis(const TBlok* Blok) const { return Blok && thuis_.count(Blok) != 0; }

  TLokRij& rij_;
  int modus_;
  std::vector<std::string> regels_;
  // Filled only for kOverzichtHier: the current block, its neighbours and the previous block. In
  // the other modes it stays empty, so InThuis then answers false.
  std::set<const TBlok*> thuis_;
  std::string infoRoutes_;
  bool optieStopkans_ = false;
  bool optieVoorrang_ = false;
};

bool Bouwer::IsUitgeschakeld(const TFileDrgl& Route) const {
  return u_varrdn::f_mdi &&
         U_basis::ZoekItem(u_varrdn::f_mdi->UitgeschakeldeVarRoutes, std::to_string(Route.id)) != 0;
}

// Gathers the routes that apply in a fixed order: the locomotive's own, those of its train type,
// the general ones, the inverted ones and, while the model sends trains to the staging blocks, the
// staging ones. Without a model only the first two groups count. A route may be taken twice; the
// tables filled later skip items they already hold.
void Bouwer::Verzamel(std::vector<Toepassing>& Routes) {
  auto neem = [&](const TFileDrgl* route, bool eigen) {
    // The order of the tests matters: GeldtNu sets dependence flags and records the route as
    // applied, so a switched-off route must drop out before it is called.
    if (route && !IsUitgeschakeld(*route) && GeldtNu(*route)) Routes.push_back({route, eigen});
  };
  auto zoek = [](const std::string& id) -> TFileDrgl* {
    auto n = BeperkingGetal(id);
    return n ? u_varfil::ZoekRecord(*n, u_varfil::LijstDrgl) : nullptr;
  };
  auto inDienst = [this](const std::string& id) {
    return std::find(rij_.Dienstregelingen.begin(), rij_.Dienstregelingen.end(), id) !=
           rij_.Dienstregelingen.end();
  };
  const std::string typeRoutes = rij_.Treintype ? rij_.Treintype->drgl : std::string();

  for (const std::string& id : rij_.Dienstregelingen) {
    TFileDrgl* r = zoek(id);
    if (r && !r->invers && (r->soort == "L" || r->soort == "R")) neem(r, true);
  }
  for (const std::string& id : veldlezer::SplitsItems(typeRoutes, ',')) {
    TFileDrgl* r = zoek(id);
    if (r && r->soort == "T" && !r->invers) neem(r, false);
  }
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  if (!mdi) return;
  const bool magKeren = LokDiensten().MagKeren(rij_, nullptr);
  for (const std::string& id : veldlezer::SplitsItems(mdi->AlgemeneVarRoutes, ',')) {
    TFileDrgl* r = zoek(id);
    if (!r) continue;
    const std::string& s = r->soort;
    // G and S are each other's opposite: the first applies to a locomotive that may reverse, the
    // second to one that may not. A, D and N pass here, but GeldtNu still tests D and N against
    // the digital system and protocol.
    bool geldt = s == "A" || s == "D" || s == "N" || (s == "G" && magKeren) || (s == "S" && !magKeren);
    // A C route names locomotives by id. It applies when this locomotive is on that list, or when
    // one of the units in its traction is.
    if (s == "C") {
      geldt = U_basis::ZoekItem(r->lokos, std::to_string(rij_.LokId)) != 0;
      for (const TLokRij* lok : rij_.Tractie)
        if (lok && U_basis::ZoekItem(r->lokos, std::to_string(lok->LokId)) != 0) geldt = true;
    }
    if (geldt) neem(r, false);
  }
  // An inverted route applies to those who do not have it. With inverted L route 12 in this list,
  // a locomotive whose own list lacks "12" gets its bans, and one that has "12" is spared. For T
  // routes the list of the train type decides instead.
  for (const std::string& id : veldlezer::SplitsItems(mdi->OmgekeerdeVarRoutes, ',')) {
    TFileDrgl* r = zoek(id);
    if (!r || !r->invers) continue;
    const std::string naam = platform::Trim(id);
    if ((r->soort == "L" || r->soort == "R") && !inDienst(naam)) neem(r, false);
    else if (r->soort == "T" && U_basis::ZoekItem(typeRoutes, naam) == 0) neem(r, false);
  }
  if (mdi->IsNaarOpstelblokken())
    for (const std::string& id : veldlezer::SplitsItems(mdi->OpstelVarRoutes, ',')) {
      TFileDrgl* r = zoek(id);
      if (r && r->soort == "O") neem(r, false);
    }
}

// Decides whether a route counts at this moment. The dependence flags are set even when the answer
// is no, because a later change of direction, length or standstill can turn that answer;
// ZetStilstaandVlag, for example, rebuilds only when such a flag is set.
bool Bouwer::GeldtNu(const TFileDrgl& Route) {
  bool geldt = true;
  const int richting = Route.geldtwanneer;
  // Value 1 demands forward and 2 backward. A value of 5 or more comes in here too but matches
  // neither, so such a route does not apply. The values 0, 3 and 4 leave direction out of it.
  if (richting == 1 || richting == 2 || richting >= 5) {
    rij_.RichtingAfhankelijk = true;
    bool vooruit = rij_.Vooruit;
    // An automatic locomotive standing still without a next block is judged by the direction in
    // KeerTekst2, where "v" means forward, instead of by its present direction.
    if (!rij_.KeerTekst2.empty() && IsAutomatisch(&rij_) && !rij_.VolgendBlok && rij_.Stap == 0)
      vooruit = rij_.KeerTekst2 == "v";
    rij_.GebruikteRichting = vooruit;
    geldt = (vooruit && richting == 1) || (!vooruit && richting == 2);
  }
  if (Route.treinlengte != 0 || Route.lengteblok > 0) {
    rij_.LengteAfhankelijk = true;
    int lengte = Route.treinlengte;
    // A known block replaces the route's own length by its present free length; with an unknown
    // block the route's own length stays in force.
    if (Route.lengteblok > 0)
      if (TBlok* b = ZoekModelBlok(Route.lengteblok)) lengte = BlokDiensten().GeefVrijeLengteZonderLok(b);
    if (geldt) {
      const int trein = LokDiensten().GeefTreinlengte(rij_);
      // With a length of 120 and a train of 150, kind 0 applies (150 >= 120) and kind 1 does not
      // (120 >= 150 fails). Other kinds make no length test.
      if (Route.treinlengtesoort == 0) geldt = trein >= lengte;
      else if (Route.treinlengtesoort == 1) geldt = lengte >= trein;
    }
  }
  if (Route.soort == "D" || Route.soort == "N") {
    // Outside Dinamo neither kind applies. On Dinamo, protocol "DD" keeps only D routes and "DA"
    // only N routes; with another protocol both stay.
    if (u_varia::DigitaalSysteem != kDinamo) geldt = false;
    else if (rij_.Protocol == "DD" && Route.soort != "D") geldt = false;
    else if (rij_.Protocol == "DA" && Route.soort != "N") geldt = false;
  }
  if (Route.nietgeldiglangzaam) {
    rij_.StilstandAfhankelijk = true;
    // Only the plain rebuild drops the route at standstill. The other modes keep it, so an
    // overview also lists bans that are suspended while the locomotive stands.
    if (modus_ == kGeenOverzicht && rij_.StilstandVlag) geldt = false;
  }
  if (geldt && Route.soort != "A") U_basis::VoegItemToe(rij_.ToegepasteRoutes, std::to_string(Route.id));
  return geldt;
}

// Keeps the conditions per item, where an item without an entry is unconditional. Suppose one
// route excludes block 7 under action X: key "1:7" gets X. A second route with action Y adds Y
// beside it. A third without a condition erases both, and from then on no later condition can
// soften the ban.
void Bouwer::Voorwaardelijk(const std::string& Sleutel, bool Nieuw, TFileAclo* Voorwaarde) {
  auto& voorwaarden = rij_.BlokVoorwaarden;
  if (Nieuw) {
    if (Voorwaarde) voorwaarden.emplace(Sleutel, Voorwaarde);
    return;
  }
  // Already there: an unconditional item stays so; a conditional one
  // becomes unconditional, or gains the further condition.
  if (!IsVoorwaardelijk(Sleutel)) return;
  if (!Voorwaarde) {
    voorwaarden.erase(Sleutel);
    return;
  }
  // One key can carry several conditions, so the pair is looked up first; the same action met
  // through two routes is stored once.
  auto [van, tot] = voorwaarden.equal_range(Sleutel);
  for (auto it = van; it != tot; ++it)
    if (it->second == Voorwaarde) return;
  voorwaarden.emplace(Sleutel, Voorwaarde);
}

// Builds one overview line in fixed columns, which Tekst cuts apart again: kind in 1-2, route in
// 3-12, then six columns per block. Kind 6 of route 45 with blocks 3, 8 and 12 puts 3 in 13-18, 8
// in 19-24, 12 in 25-30 and the star in 31. Change these widths only together with Tekst.
void Bouwer::Regel(Soort S, const TFileDrgl& Route, const std::string& Data, const std::vector<TBlok*>& Blokken,
                   bool Ster) {
  if (modus_ < kOverzichtPerRoute || modus_ > kOverzichtHier) return;
  // The local overview keeps what matters from where the locomotive stands. A single block must be
  // nearby but not the current one, a pair must start at the current block, and a triple must end
  // with the previous block. A line without blocks, such as an option or a switch, is not shown in
  // this mode.
  if (modus_ == kOverzichtHier) {
    const TBlok* huidig = rij_.HuidigBlok;
    const TBlok* vorig = rij_.VorigBlok;
    bool tonen = false;
    if (Blokken.size() == 1) {
      tonen = InThuis(Blokken[0]) && Blokken[0] != huidig;
    } else if (Blokken.size() == 2) {
      // A departure ban is stored as the block come from followed by the block stood in, so it is
      // matched against previous and current instead of current and next.
      tonen = S == kGeenVertrek ? (Blokken[0] == vorig && vorig && Blokken[1] == huidig)
                                : (Blokken[0] == huidig && huidig && InThuis(Blokken[1]));
    } else if (Blokken.size() == 3) {
      tonen = InThuis(Blokken[0]) && InThuis(Blokken[1]) && Blokken[2] == vorig && vorig;
    }
    if (!tonen) return;
  }
  // The merged overview writes route 0, which makes equal items of different routes the same text,
  // so the duplicate test below folds them into one line.
  const int route = modus_ == kOverzichtSamen ? 0 : Route.id;
  std::string regel = Vlak("%2d%10d", static_cast<int>(S), route);
  if (!Data.empty()) {
    regel += Data;
  } else {
    for (const TBlok* b : Blokken) regel += Vlak("%6d", b ? static_cast<int>(b->Nummer) : 0);
    regel += Ster ? "*" : " ";
  }
  if (std::find(regels_.begin(), regels_.end(), regel) == regels_.end()) regels_.push_back(regel);
}

void Bouwer::VoegBlokkenToe(const TFileDrgl& Route, const std::string& Lijst, Soort S, std::vector<TBlok*>& Tabel,
                            std::vector<TBlok*>* Ook, TFileAclo* Voorwaarde) {
  for (const std::string& item : veldlezer::SplitsItems(Lijst, ',')) {
    auto id = BeperkingGetal(item);
    TBlok* blok = id ? ZoekModelBlok(*id) : nullptr;
    if (!blok) continue;
    // This must be known before the block is added, since Voorwaardelijk treats a first appearance
    // differently from a repeated one.
    const bool nieuw = std::find(Tabel.begin(), Tabel.end(), blok) == Tabel.end();
    if (nieuw) Tabel.push_back(blok);
    const std::string sleutel = std::to_string(S) + ":" + std::to_string(blok->Id);
    Voorwaardelijk(sleutel, nieuw, Voorwaarde);
    // The second table gets the block without any condition being recorded for it, so a block
    // found there is refused outright by ControleerVerbodLijst.
    if (Ook && std::find(Ook->begin(), Ook->end(), blok) == Ook->end()) Ook->push_back(blok);
    Regel(S, Route, {}, {blok}, IsVoorwaardelijk(sleutel));
  }
}

bool Bouwer::BlokkenVanItem(const std::string& Item, std::vector<TBlok*>& Blokken) {
  bool bekend = !Item.empty();
  for (const std::string& deel : platform::Splits(Item, '|')) {
    auto id = BeperkingGetal(deel);
    TBlok* b = id ? ZoekModelBlok(*id) : nullptr;
    bekend = bekend && b;
    Blokken.push_back(b);
  }
  return bekend;
}

// Stores direction items of two or three known blocks as text. Item "5|9|2" of kind 6 enters the
// table as "5|9|2" and gets the condition key "6:5|9|2". Items with an unknown block or another
// number of blocks are skipped.
void Bouwer::VoegItemsToe(const TFileDrgl& Route, const std::string& Lijst, Soort S, const std::string& Voor,
                          std::set<std::string>& Tabel, std::set<std::string>* Ook, TFileAclo* Voorwaarde) {
  for (const std::string& ruw : veldlezer::SplitsItems(Lijst, ',')) {
    const std::string item = platform::Trim(ruw);
    std::vector<TBlok*> blokken;
    const bool bekend = BlokkenVanItem(item, blokken);
    if (!bekend || blokken.size() < 2 || blokken.size() > 3) continue;
    const std::string waarde = Voor + item;
    const bool nieuw = Tabel.insert(waarde).second;
    // Standstill stop bans share table 10 with the ordinary ones and are told apart by the "S" in
    // front. ControleerVerbodTekst looks up table 10 under "4:" only, so their key must use that
    // kind as well: "4:S5|9", not "5:S5|9".
    const std::string sleutel = std::to_string(S == kStopStilstand ? kStopRichting : S) + ":" + waarde;
    Voorwaardelijk(sleutel, nieuw, Voorwaarde);
    if (Ook) Ook->insert(waarde);
    Regel(S, Route, {}, blokken, IsVoorwaardelijk(sleutel));
  }
}

// Reads the combined bans, separated by semicolons, each with an optional leading G or K.
// "K,2,14,15" becomes letter K and line "2,14,15"; without a letter it counts as G. K lines go to
// table 7, the others to table 6, whatever the mode.
void Bouwer::VoegReeksToe(const TFileDrgl& Route) {
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  for (const std::string& ruw : platform::Splits(Route.gecomb, ';')) {
    std::string invoer = platform::Trim(ruw);
    if (invoer.empty()) continue;
    char letter = 'G';
    if (invoer[0] == 'G' || invoer[0] == 'K') {
      letter = invoer[0];
      invoer = platform::Trim(invoer.substr(1));
      if (!invoer.empty() && invoer[0] == ',') invoer.erase(0, 1);
    }
    // One entry with alternatives can yield several lines, and each is checked and stored by
    // itself. Without a model the entry is used as it stands.
    std::vector<std::string> regels =
        mdi ? mdi->WerkAlternatievenUit(invoer) : std::vector<std::string>{invoer};
    for (const std::string& r : regels) {
      const std::string regel = platform::Trim(r);
      if (regel.empty()) continue;
      // The count of trailing blocks must be a whole number of 0 or more;
      // any other line would fail every later block check.
      auto aantal = BeperkingGetal(U_basis::GeefItem(1, regel));
      if (!aantal || *aantal < 0) {
        if (mdi)
          mdi->SchrijfLog(kLogBeperking, "Variabele treinroute " + std::to_string(Route.id) +
                                             ": gecombineerd verbod \"" + regel +
                                             "\" overgeslagen (geen geldig aantal blokken)");
        continue;
      }
      (letter == 'K' ? rij_.VerbodTekst(7) : rij_.VerbodTekst(6)).insert(regel);
      if (modus_ >= kOverzichtPerRoute && modus_ <= kOverzichtHier) {
        std::vector<std::string> items = platform::Splits(regel, ',');
        // The first item is the count of trailing blocks, not a block, so it must go before the
        // items are looked up.
        items.erase(items.begin());
        std::vector<TBlok*> blokken;
        std::string data;
        for (const std::string& item : items) {
          const std::string t = platform::Trim(item);
          TBlok* b = nullptr;
          std::string naam = "???";
          if (t == "*") naam = "*";
          else if (auto id = BeperkingGetal(t); id && (b = ZoekModelBlok(*id))) naam = std::to_string(b->Nummer);
          blokken.push_back(b);
          data += (data.empty() ? "" : ", ") + naam;
        }
        if (modus_ == kOverzichtHier) {
          const TBlok* huidig = rij_.HuidigBlok;
          const TBlok* vorig = rij_.VorigBlok;
          const size_t n = blokken.size();
          // Seen from the end of the series: the last block must be nearby or the one before it
          // must be the current block, and a third from the end, if present, must be the previous
          // block. Without a previous block nothing is shown.
          bool tonen = vorig && n >= 1 &&
                       ((n >= 2 && blokken[n - 2] == huidig && huidig) || InThuis(blokken[n - 1])) &&
                       (n < 3 || blokken[n - 3] == vorig);
          if (!tonen) continue;
          // Regel refuses lines without blocks in the local overview, and a series is passed as
          // ready text. The choice to show it was made just above, so the mode is switched for
          // this one call and must be put back for the lines that follow.
          modus_ = kOverzichtPerRoute;
          Regel(letter == 'K' ? kKeren : kGecombineerd, Route, data, {}, false);
          modus_ = kOverzichtHier;
        } else {
          Regel(letter == 'K' ? kKeren : kGecombineerd, Route, data, {}, false);
        }
      }
    }
  }
}

// Adds one route to the record's tables. It only adds and never removes, so it relies on Bouw
// having emptied everything first, and the order of the routes matters only for the best block.
void Bouwer::PasToe(const Toepassing& T) {
  const TFileDrgl& r = *T.Route;
  if (LokDiensten().HeeftRouteInfo(r)) {
    rij_.RouteInfo = true;
    U_basis::VoegItemToe(infoRoutes_, std::to_string(r.id));
  }
  if (u_varia::Uitgebreid) {
    if (r.normaalalle == 1) {
      rij_.StopkansVrij = true;
      if (r.dvheook) rij_.StopkansVrijOok = true;
      if (modus_ != kOverzichtSamen || !optieStopkans_)
        Regel(kOpties, r, Vlak("%50s", "in alle blokken wordt de eventuele stopkans opgeheven (=normaal blok)"),
              {}, false);
      optieStopkans_ = true;
    }
    if (r.hogeprio) {
      rij_.HogePrioriteit = true;
      if (modus_ != kOverzichtSamen || !optieVoorrang_)
        Regel(kOpties, r, Vlak("%50s", "heeft hoge prioriteit en zal doorrijden in blokgroepen"), {}, false);
      optieVoorrang_ = true;
    }
  }
  // Only the locomotive's own routes may name a best block. When several do, the last one applied
  // overwrites the earlier ones.
  if (T.Eigen && r.bestblok >= 1) {
    rij_.VarRouteBlok = ZoekModelBlok(r.bestblok);
    rij_.VarRouteId = r.id;
    rij_.VarRouteNaar = r.wachtin;
    rij_.Wijzig = true;
  }
  // A route whose action number is not found ends up with a null condition, which makes its bans
  // unconditional.
  TFileAclo* voorwaarde = r.logacti != 0 ? u_varfil::ZoekRecord(r.logacti, u_varfil::LijstAclo) : nullptr;
  const bool ook = r.dvheook;

  VoegBlokkenToe(r, r.uitgesloten, kUitgesloten, rij_.Verboden[0], nullptr, voorwaarde);
  VoegBlokkenToe(r, r.bestemming, kAlleenBestemming, rij_.Verboden[3], nullptr, voorwaarde);
  VoegBlokkenToe(r, r.stopverbod, kStopverbod, rij_.Verboden[1], ook ? &rij_.Verboden[2] : nullptr, voorwaarde);
  VoegItemsToe(r, r.stopvannaar, kStopRichting, "", rij_.VerbodTekst(10),
               ook && !T.Eigen ? &rij_.VerbodTekst(5) : nullptr, voorwaarde);
  VoegItemsToe(r, r.stopstilvanvianaar, kStopStilstand, "S", rij_.VerbodTekst(10),
               T.Eigen || ook ? &rij_.VerbodTekst(5) : nullptr, voorwaarde);
  VoegItemsToe(r, r.vannaar, kRichting, "", rij_.VerbodTekst(4), nullptr, voorwaarde);
  std::set<std::string> geenVertrekOok;
  // The second departure table is filled only when the route asks for it and is either conditional
  // or has value 4 in geldtwanneer. Items in table 9 are refused without looking at a condition.
  const bool tweede = r.welvertrekdvhe && (voorwaarde || r.geldtwanneer == 4);
  VoegItemsToe(r, r.geenvertrek, kGeenVertrek, "", rij_.VerbodTekst(8), tweede ? &rij_.VerbodTekst(9) : nullptr,
               voorwaarde);

  for (const std::string& ruw : veldlezer::SplitsItems(r.normaalvannaar, ',')) {
    const std::string item = platform::Trim(ruw);
    std::vector<TBlok*> blokken;
    const bool bekend = BlokkenVanItem(item, blokken);
    if (!bekend) continue;
    // The brackets delimit the item inside one long string. Without them a search for "5|9" would
    // also hit "15|9"; ">5|9<" does not occur in ">15|9<".
    const std::string waarde = ">" + item + "<";
    if (rij_.StopkansParen.find(waarde) == std::string::npos) rij_.StopkansParen += waarde;
    if (ook && rij_.StopkansParen2.find(waarde) == std::string::npos) rij_.StopkansParen2 += waarde;
    Regel(kStopkans, r, {}, blokken, false);
  }
  for (const std::string& ruw : veldlezer::SplitsItems(r.uitgwissels, ',')) {
    auto nummer = BeperkingGetal(ruw);
    if (!nummer) continue;
    Wissels::TWissel* wissel = u_varrdn::f_mdi ? u_varrdn::f_mdi->ZoekWissel(*nummer) : nullptr;
    if (!wissel) continue;
    // The closing "<" serves the same purpose: "W1<" is not found inside "W12<".
    const std::string waarde = "W" + std::to_string(*nummer) + "<";
    if (rij_.UitgeslotenWissels.find(waarde) == std::string::npos) rij_.UitgeslotenWissels += waarde;
    if (ook && rij_.UitgeslotenWissels2.find(waarde) == std::string::npos) rij_.UitgeslotenWissels2 += waarde;
    Regel(kWissel, r, Vlak("%10d", *nummer) + wissel->GeefOmschrijving(), {}, false);
  }
  VoegReeksToe(r);
}

// Empties the tables and flags before gathering, because Verzamel already writes dependence flags
// and the list of applied routes through GeldtNu. Clearing after that step would lose them.
void Bouwer::Bouw() {
  TLokRij& r = rij_;
  for (auto& lijst : r.Verboden) lijst.clear();
  for (auto& lijst : r.VerbodTeksten) lijst.clear();
  r.BlokVoorwaarden.clear();
  r.ToegepasteRoutes.clear();
  r.StopkansVrij = r.StopkansVrijOok = r.HogePrioriteit = false;
  r.StopkansParen.clear();
  r.StopkansParen2.clear();
  r.UitgeslotenWissels.clear();
  r.UitgeslotenWissels2.clear();
  r.VarRouteId = 0;
  r.VarRouteBlok = nullptr;
  r.VarRouteNaar = false;
  r.RouteInfo = r.RichtingAfhankelijk = r.LengteAfhankelijk = r.StilstandAfhankelijk = false;

  if (modus_ == kOverzichtHier && r.HuidigBlok) {
    thuis_.insert(r.HuidigBlok);
    for (int32_t id : r.HuidigBlok->GeefBuurblokken())
      if (TBlok* b = ZoekModelBlok(id)) thuis_.insert(b);
    if (r.VorigBlok) thuis_.insert(r.VorigBlok);
  }

  std::vector<Toepassing> routes;
  Verzamel(routes);
  for (const Toepassing& t : routes) PasToe(t);

  // Once a route lifts the stop chance in all blocks, separate pairs add nothing. This waits until
  // all routes are applied, since a later route could otherwise fill the text again.
  if (r.StopkansVrij) r.StopkansParen.clear();
  if (r.StopkansVrijOok) r.StopkansParen2.clear();
  if (r.HuidigBlok) r.HuidigBlok->Herteken();
}

std::string Titel(int S) {
  switch (S) {
    case kUitgesloten: return "Uitgesloten blokken:";
    case kAlleenBestemming: return "Toegang blok alleen bij bestemming:";
    case kStopverbod: return "Stopverbod in blok:";
    case kStopRichting: return "Stopverbod richtingsafhankelijk:";
    case kStopStilstand: return "Stopverbod richtingsafhankelijk (alleen bij stilstand):";
    case kRichting: return "Richtingsverbod:";
    case kStopkans: return "Eventuele stopkans opheffen (=normaal blok):";
    case kWissel: return "Uitgesloten wissels:";
    case kGecombineerd: return "Gecombineerde verbod (laatste blok uit serie)";
    // The text uses single-byte characters. The second escape ends only because "n" is not a
    // hexadecimal digit; a letter from a to f straight after it would be taken into the escape.
    case kKeren: return "Keren toegestaan (van \xE9\xE9n na laatste blok indien naar laatste blok wordt gereden)";
    case kGeenVertrek: return "Niet vertrekken uit blok";
    case kOpties: return "Diverse opties";
    default: return {};
  }
}

// Columns count from 1 and both ends are included; Tot 0 means up to the end. Van 13 and Tot 18
// take six characters from index 12. A line shorter than Van gives an empty text.
std::string Kolommen(const std::string& Regel, size_t Van, size_t Tot) {
  if (Regel.size() < Van) return {};
  return platform::Trim(Regel.substr(Van - 1, Tot == 0 ? std::string::npos : Tot - Van + 1));
}

// Sorting the raw lines groups them by kind and then by route, because the numbers are
// right-aligned and a blank sorts before a digit. A title is written when the kind changes, and
// the route's description also when only the route changes. Route 0, from the merged overview,
// gets no description.
std::string Bouwer::Tekst() {
  std::sort(regels_.begin(), regels_.end());
  std::string tekst;
  int vorigeSoort = -1;
  int vorigeRoute = -1;
  for (const std::string& regel : regels_) {
    const int soort = BeperkingGetal(regel.substr(0, 2)).value_or(0);
    const int route = BeperkingGetal(regel.substr(2, 10)).value_or(0);
    const bool lijstVorm = soort == kWissel || soort == kGecombineerd || soort == kKeren || soort == kOpties;
    const bool kop = soort != vorigeSoort || route != vorigeRoute;
    if (kop) {
      if (soort != vorigeSoort) tekst += "\n\n" + Titel(soort);
      if (route != 0) {
        const TFileDrgl* r = u_varfil::ZoekRecord(route, u_varfil::LijstDrgl);
        tekst += "  /  " + (r ? r->omschrijving : std::string("Onbekend!"));
      }
      tekst += "\n";
    } else if (lijstVorm) {
      tekst += "\n";
    }
    vorigeSoort = soort;
    vorigeRoute = route;
    const bool ster = !regel.empty() && regel.back() == '*';
    switch (soort) {
      case kUitgesloten:
      case kAlleenBestemming:
      case kStopverbod:
        // The star follows the block number directly and is part of this column range, so it needs
        // no separate handling here; the blank of an unconditional item is trimmed away.
        tekst += " " + Kolommen(regel, 13, 0);
        break;
      case kStopStilstand:
      case kRichting:
        tekst += " " + Kolommen(regel, 13, 18) + "->" + Kolommen(regel, 19, 24) + "(uit " + Kolommen(regel, 25, 30) +
                 ")" + (ster ? "*" : "");
        break;
      case kStopRichting:
      case kStopkans:
      case kGeenVertrek:
        tekst += " " + Kolommen(regel, 19, 24) + "(uit " + Kolommen(regel, 13, 18) + ")" + (ster ? "*" : "");
        break;
      case kWissel:
        // The switch number fills columns 13-22 and serves for sorting only; what is shown is the
        // description from column 23.
        tekst += "  - " + Kolommen(regel, 23, 0);
        break;
      case kGecombineerd:
      case kKeren:
        tekst += "  - " + Kolommen(regel, 13, 0);
        break;
      default:
        tekst += "- " + Kolommen(regel, 13, 0);
        break;
    }
  }
  return tekst;
}

// The conditional entries of a key decide: the item fails only with the
// condition flag set and one of its logical actions true.
bool Toegestaan(const TLokRij& Rij, const std::string& Sleutel, bool Voorwaarde) {
  auto [van, tot] = Rij.BlokVoorwaarden.equal_range(Sleutel);
  // Callers have already found the item in its table, so a key without entries means an
  // unconditional ban.
  if (van == tot) return false;
  if (!Voorwaarde) return true;
  for (auto it = van; it != tot; ++it)
    if (it->second && it->second->waarde) return false;
  return true;
}

}  // namespace

std::string BouwBeperkingen(TLokRij& Rij, int Modus) {
  // The build resets RouteInfo, so the old value is kept to mark the record as changed only when
  // the outcome differs. Asking for an overview refills the record's tables just like a plain
  // rebuild.
  const bool routeInfo = Rij.RouteInfo;
  Bouwer bouwer(Rij, Modus);
  bouwer.Bouw();
  std::string uit;
  if (Modus >= kOverzichtPerRoute && Modus <= kOverzichtHier) uit = bouwer.Tekst();
  else if (Modus == kRoutesMetInfo) uit = bouwer.InfoRoutes();
  if (Rij.RouteInfo != routeInfo) Rij.Wijzig = true;
  Rij.BeperkingenLengte = Rij.TreinLengte;
  return uit;
}

// True means allowed, also for a null block or a table number outside 0-3. Tables 0, 1 and 3
// belong to kinds 1, 3 and 2; table 2 has no conditions, so a block found there is refused at
// once.
bool ControleerVerbodLijst(const TLokRij& Rij, int Tabel, const TBlok* Blok, bool Voorwaarde) {
  if (Tabel < 0 || Tabel > 3 || !Blok) return true;
  const auto& lijst = Rij.Verboden[static_cast<size_t>(Tabel)];
  if (std::find(lijst.begin(), lijst.end(), Blok) == lijst.end()) return true;
  const char* voor = Tabel == 0 ? "1:" : Tabel == 1 ? "3:" : Tabel == 3 ? "2:" : nullptr;
  if (!voor) return false;
  return Toegestaan(Rij, voor + std::to_string(Blok->Id), Voorwaarde);
}

// Tables 4 to 10 sit at index 0 to 6. Only 4, 8 and 10 have condition keys; an item found in 5, 6,
// 7 or 9 is refused regardless of Voorwaarde.
bool ControleerVerbodTekst(const TLokRij& Rij, int Tabel, const std::string& Item, bool Voorwaarde) {
  if (Tabel < 4 || Tabel > 10) return true;
  const auto& lijst = Rij.VerbodTeksten[static_cast<size_t>(Tabel - 4)];
  if (!lijst.count(Item)) return true;
  const char* voor = Tabel == 4 ? "6:" : Tabel == 8 ? "11:" : Tabel == 10 ? "4:" : nullptr;
  if (!voor) return false;
  return Toegestaan(Rij, voor + Item, Voorwaarde);
}

// Answers whether the locomotive may enter Blok, true meaning yes. On a fixed route the step alone
// decides and the tables are skipped. Otherwise the block bans, direction bans, combined bans and
// station track rules follow, and the first that fails ends the check.
bool ControleerBlokVerbod(TLokRij& Rij, TBlok* Blok, TBlok* VanBlok, bool Voorwaarde, int32_t Index,
                          bool BestemmingControle, const std::string& RouteTekst,
                          const u_varrdn::TBlokUitgang* Ingang, TBlok* VorigBlok) {
  if (!Blok) return false;
  int32_t index = 0;
  if (IsOpVasteTreinroute(&Rij, Index, &index)) {
    // On a fixed route only the step counts.
    if (index < 0 || static_cast<size_t>(index) >= Rij.VasteRouteStappen->size()) return true;
    u_varfil::TFileDvre& stap = (*Rij.VasteRouteStappen)[static_cast<size_t>(index)];
    if (stap.BlokID != Blok->Id || stap.NietInrijdenActie == 0) return true;
    const TFileAclo* actie = u_varfil::ZoekRecord(stap.NietInrijdenActie, u_varfil::LijstAclo);
    // The action no longer exists, so the step drops its number and later checks pass at the test
    // above without searching again.
    if (!actie) {
      stap.NietInrijdenActie = 0;
      return true;
    }
    // The step's state forbids entering: 0 while the action is true, 1
    // while it is false.
    return actie->waarde != (stap.NietInrijdenStand == 0);
  }
  if (u_varia::IsWdqDatabase && Blok->Id == Rij.RegelGetalU) return true;
  if (!ControleerVerbodLijst(Rij, 0, Blok, Voorwaarde)) return false;
  if (BestemmingControle && !ControleerVerbodLijst(Rij, 3, Blok, Voorwaarde)) return false;
  const std::string blokId = std::to_string(Blok->Id);
  // Direction items read from, to, and the block before that. Going from 5 into 9 after 2 first
  // tries "5|9|2" and then the general "5|9". An entrance that already leads to Blok skips both.
  if (VanBlok && VorigBlok && !(Ingang && Ingang->Naar == Blok)) {
    const std::string paar = std::to_string(VanBlok->Id) + "|" + blokId;
    if (!ControleerVerbodTekst(Rij, 4, paar + "|" + std::to_string(VorigBlok->Id), Voorwaarde)) return false;
    if (!ControleerVerbodTekst(Rij, 4, paar, Voorwaarde)) return false;
  }
  if (!RouteTekst.empty()) {
    const std::string route = RouteTekst + "," + blokId;
    for (const std::string& regel : Rij.VerbodTekst(6)) {
      std::string rest = regel;
      // A quick filter: only series ending in this block can apply. With route text "2,5" and
      // block 9 the route becomes "2,5,9"; rule "2,5,9" ends in 9, and its count 2 selects "5,9",
      // which matches, so entry is refused.
      if (platform::Trim(U_basis::KnipLaatsteItem(rest, ",", false)) != blokId) continue;
      if (!PastRouteTekst(regel, route)) continue;
      if (Blok->IsVrij()) Rij.VerbodMelding = "Blok " + std::to_string(Blok->Nummer) + " gecombineerd verbod!";
      return false;
    }
  }
  // Applies only when moving between two different station tracks. A locomotive standing in
  // VanBlok without a next block skips the length test, and if that is also its current block, its
  // train type is sought in the standstill list instead of the general one.
  if (VanBlok && Blok->StationSpoor && VanBlok->StationSpoor && Blok->StationSpoor != VanBlok->StationSpoor) {
    const bool stilInVan = VanBlok->Lok == &Rij && !Rij.VolgendBlok;
    if (!stilInVan) {
      const int vrij = u_varrdn::f_mdi ? u_varrdn::f_mdi->GeefVrijeLengteLok(Blok, &Rij, 0) : INT32_MAX;
      if (vrij < LokDiensten().GeefTreinlengte(Rij)) return false;
    }
    const bool stilInHuidig = stilInVan && VanBlok == Rij.HuidigBlok;
    const std::string& toegelaten =
        stilInHuidig ? VanBlok->StationSpoor->treintypesstil : VanBlok->StationSpoor->treintypesaltijd;
    if (U_basis::ZoekItem(toegelaten, std::to_string(Rij.TreintypeId)) == 0) return false;
  }
  return true;
}

// A locomotive with a next block is never marked as standing still. The flag is stored before the
// rebuild because GeldtNu reads it, and the rebuild is skipped when no gathered route depended on
// standstill.
void ZetStilstaandVlag(TLokRij& Rij, bool Waarde) {
  if (Rij.VolgendBlok) Waarde = false;
  if (Waarde == Rij.StilstandVlag) return;
  Rij.StilstandVlag = Waarde;
  if (Rij.StilstandAfhankelijk) LokDiensten().BouwBeperkingen(Rij);
}

// Walks back one comma per item: for "2,5,9" and N 2 it finds the commas at 3 and 1 and returns
// "5,9". With fewer items than asked the whole text comes back. The test on 0 keeps pos - 1 from
// wrapping around.
std::string LaatsteItems(const std::string& Tekst, int N) {
  if (N <= 0) return {};
  size_t pos = Tekst.size();
  for (int i = 0; i < N; ++i) {
    if (pos == 0) return Tekst;
    pos = Tekst.rfind(',', pos - 1);
    if (pos == std::string::npos) return Tekst;
  }
  return Tekst.substr(pos + 1);
}

// A rule is a count followed by blocks, compared with that many items from the end of the route.
// Rule "3,2,*,9" fits route "1,2,5,9": the last three are "2,5,9" and the star accepts 5. A route
// too short for a rule with a star has a different number of items and does not fit.
bool PastRouteTekst(const std::string& Regel, const std::string& Route) {
  const size_t komma = Regel.find(',');
  if (komma == std::string::npos) return false;
  auto n = BeperkingGetal(Regel.substr(0, komma));
  if (!n || *n < 0) return false;
  const std::string rest = Regel.substr(komma + 1);
  const std::string laatste = LaatsteItems(Route, *n);
  if (laatste == rest) return true;
  if (rest.find('*') == std::string::npos) return false;
  const std::vector<std::string> a = platform::Splits(laatste, ',');
  const std::vector<std::string> b = platform::Splits(rest, ',');
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (platform::Trim(b[i]) != "*" && platform::Trim(a[i]) != platform::Trim(b[i])) return false;
  return true;
}

// Removes the references to this route from the locomotive records and then tells the model.
// Routes are compared by pointer only, so the record itself is not read here.
void VergeetBeperking(const u_varfil::TFileDrgl* Route) {
  if (!Route) return;
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  if (!mdi) return;
  for (TLokRij* rij : mdi->LokRijen)
    if (rij)
      std::erase_if(rij->TypeVarRoutes, [Route](const auto& item) { return item.Route == Route; });
  mdi->VergeetRouteBeperking(Route);
}

}  // namespace u_lok
