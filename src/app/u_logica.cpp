// Logical actions, counting functions and sequences: linking the tables to
// the model when it is built, the loco-function rules, their start values
// after a load and their teardown, and their run state in the run-state file.
#include <algorithm>
#include <charconv>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "U_basis.h"
#include "ansi.h"
#include "Wissels.h"
#include "u_vensterfabriek.h"
#include "u_logica.h"
#include "u_lok.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_f_mdi_hulp.h"

namespace u_logica {

namespace {

using u_f_mdi::hulp::kLogOverig;
// Stands between the fields of one step in a sequence text; '|' stands between the steps.
constexpr char kEsc = '\x1b';

// A whole decimal number that fills the text (spaces around it allowed).
bool LeesGetal(std::string Tekst, int64_t& Waarde) {
  while (!Tekst.empty() && Tekst.front() == ' ') Tekst.erase(0, 1);
  while (!Tekst.empty() && Tekst.back() == ' ') Tekst.pop_back();
  // std::from_chars takes a minus sign but no plus sign, so a leading plus goes first. A space
  // after the plus still makes the text fail.
  if (!Tekst.empty() && Tekst.front() == '+') Tekst.erase(0, 1);
  if (Tekst.empty()) return false;
  auto [p, ec] = std::from_chars(Tekst.data(), Tekst.data() + Tekst.size(), Waarde);
  // from_chars stops at the first character that is no digit, so the end pointer decides: "12a"
  // gives 12 with p at the 'a' and is refused. A number too large for 64 bits sets ec.
  return ec == std::errc() && p == Tekst.data() + Tekst.size();
}

// The items of a list (any length; an empty text has none).
std::vector<std::string> Items(const std::string& Lijst, char Sep) {
  // Empty items are kept, because callers use the position of an item: "5,,7" gives three items,
  // and "5," gives "5" and an empty one.
  std::vector<std::string> uit;
  if (Lijst.empty()) return uit;
  size_t begin = 0;
  while (true) {
    const size_t eind = Lijst.find(Sep, begin);
    uit.push_back(Lijst.substr(begin, eind == std::string::npos ? std::string::npos : eind - begin));
    if (eind == std::string::npos) break;
    begin = eind + 1;
  }
  return uit;
}

// The items of a comma list, as numbers; items that are no number are left out.
std::vector<int32_t> Nummers(const std::string& Lijst) {
  std::vector<int32_t> uit;
  for (const std::string& item : Items(Lijst, ',')) {
    int64_t w = 0;
    // The range is tested on the 64-bit value before the cast, so an id that is too large is left
    // out instead of turning into another id.
    if (LeesGetal(item, w) && w >= INT32_MIN && w <= INT32_MAX) uit.push_back(static_cast<int32_t>(w));
  }
  return uit;
}

u_varfil::TFileAclo* ZoekAclo(int32_t Id) { return u_varfil::ZoekRecord(Id, u_varfil::LijstAclo); }
u_varfil::TFileTelf* ZoekTelf(int32_t Id) { return u_varfil::ZoekRecord(Id, u_varfil::LijstTelf); }

// Keeps the order of first addition and ignores null, so callers may pass the result of a failed
// lookup.
template <class T>
void VoegEenmaalToe(std::vector<T*>& Lijst, T* Item) {
  if (Item && std::find(Lijst.begin(), Lijst.end(), Item) == Lijst.end()) Lijst.push_back(Item);
}

// The kinds whose andor text is read as a list of gate inputs, and the only ones that take part in
// the search for loops.
bool IsGatePoort(uint8_t Soort) { return Soort == 48 || Soort == 49; }

// The whole text (spaces around it allowed) as a number; nullopt otherwise.
std::optional<int> KoppelenGetal(const std::string& Tekst) {
  // Differs from LeesGetal in that it refuses a leading plus sign, and a number outside the range
  // of int gives nullopt.
  const std::string t = platform::Trim(Tekst);
  int waarde = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), waarde);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return waarde;
}

}  // namespace

// Omgeving and Model are held by address and must outlive this object. Bronnen is copied, but its
// members are addresses too, so the variables they point to must stay alive as well.
TLogischeActies::TLogischeActies(TLogicaOmgeving& Omgeving, u_varrdn::TMdiModel& Model, const TLogicaBronnen& Bronnen)
    : omgeving_(&Omgeving), model_(Model), bronnen_(Bronnen) {}

// Takes ownership and destroys an environment set here earlier, so references obtained from
// Omgeving() before this call may no longer be used. The argument must not be null, since
// omgeving_ is used without a test.
void TLogischeActies::ZetOmgeving(std::unique_ptr<TLogicaOmgeving> Omgeving) {
  eigenOmgeving_ = std::move(Omgeving);
  omgeving_ = eigenOmgeving_.get();
}

// ---- Helpers of the evaluation ----

int64_t TLogischeActies::GeefStapWachttijd(const std::string& Tekst) {
  int64_t w = 0;
  // The first character is the step's letter: "W500" gives 500, while "W" and "Wx" fall back to
  // 1000.
  if (Tekst.size() > 1 && LeesGetal(Tekst.substr(1), w)) return w;
  return 1000;
}

bool TLogischeActies::LeesFormule(const std::string& Tekst, char& Teken, int32_t& Getal) {
  // Teken and Getal are written only on success, so a caller's values survive a refused text. At
  // most three characters are read as the number: "*12" gives '*' and 12, "*1234" gives '*' and
  // 123.
  if (Tekst.empty() || (Tekst[0] != '*' && Tekst[0] != '/')) return false;
  int64_t w = 0;
  // The number stands in the characters 2 to 4.
  if (!LeesGetal(Tekst.substr(1, 3), w)) return false;
  // Refuses a division by zero here, so that whoever applies the formula never gets '/' with 0;
  // "*0" is accepted.
  if (Tekst[0] == '/' && w == 0) return false;
  Teken = Tekst[0];
  Getal = static_cast<int32_t>(w);
  return true;
}

// ---- Linking the tables to the model ----

void TLogischeActies::KoppelLogischeTabellen() {
  // Emptying LogicaStanden also drops the LokRegels kept in it, so KoppelLokFunctieRegels has to
  // run after this method. Running sequences lose their position too, which HerstelSequens can put
  // back afterwards.
  TelKoppelingen.clear();
  SequensStanden.clear();
  LogicaStanden.clear();
  if (!u_varfil::LijstAclo) return;
  auto& aclos = *u_varfil::LijstAclo;

  // Every logical action: its blocks, points, gate inputs and counters.
  for (int i = 0; i < aclos.Count(); ++i) {
    u_varfil::TFileAclo* r = aclos.Records(i);
    // Makes the entry when there is none. A std::map keeps its references valid while entries are
    // added, so k may be held during the lookups below.
    TLogicaStand& k = Logica(r);
    k.VanBlok = k.NaarBlok = nullptr;
    // With only one of the two ids given, neither block is looked up.
    if (r->blokvan >= 1 && r->bloknaar >= 1) {
      k.VanBlok = model_.ZoekBlok(r->blokvan);
      k.NaarBlok = model_.ZoekBlok(r->bloknaar);
    }
    k.Blokken.clear();
    for (int32_t id : Nummers(r->blok))
      if (u_varrdn::TBlok* b = model_.ZoekBlok(id)) k.Blokken.push_back(b);
    k.Bezetpunten.clear();
    for (int32_t nr : Nummers(r->bztpunt))
      if (u_varrdn::TBezet* p = model_.GeefBezet(nr, "logische acties: " + r->omschrijving)) k.Bezetpunten.push_back(p);
    k.Ingangen.clear();
    k.NegatieveIngangen.clear();
    if (IsGatePoort(r->actie)) {
      // The text holds pairs of an id and a mark: "12,,15,I" puts action 12 in Ingangen and action
      // 15 in NegatieveIngangen. Any mark other than exactly "I" counts as not negated, and an id
      // left over without a mark is ignored.
      const std::vector<std::string> paren = Items(r->andor, ',');
      for (size_t j = 0; j + 1 < paren.size(); j += 2) {
        int64_t id = 0;
        if (!LeesGetal(paren[j], id) || id < INT32_MIN || id > INT32_MAX) continue;
        u_varfil::TFileAclo* in = ZoekAclo(static_cast<int32_t>(id));
        if (!in) continue;
        (paren[j + 1] == "I" ? k.NegatieveIngangen : k.Ingangen).push_back(in);
      }
    }
    k.TelfunctieA = k.TelfunctieB = k.TelfunctieC = nullptr;
    if ((r->actie >= 38 && r->actie <= 41) || r->actie == 59) {
      k.TelfunctieA = ZoekTelf(r->telf);
      if (r->telf2 >= 1) k.TelfunctieB = ZoekTelf(r->telf2);
      if (r->telf3 >= 1) k.TelfunctieC = ZoekTelf(r->telf3);
    }
    k.LaatsteAantal = k.LaatsteA = k.LaatsteB = k.LaatsteC = 0;
    k.WaardeGewijzigd = k.WaardenNuGewijzigd = false;
    k.Puls = false;
    k.PulsTot = 0;
    k.Telfuncties.clear();
    k.Sequensen.clear();
    k.Schakelaar = k.IndicatieSchakelaar = nullptr;
  }

  // Sequences: their three logical actions and their steps.
  if (u_varfil::LijstLseq) {
    for (int i = 0; i < u_varfil::LijstLseq->Count(); ++i) {
      u_varfil::TFileLseq* s = u_varfil::LijstLseq->Records(i);
      TSequensStand& st = SequensStanden[s];
      st.Start = ZoekAclo(s->acloid_in1);
      st.Zolang = ZoekAclo(s->acloid_af);
      st.Stop = ZoekAclo(s->acloid_in2);
      for (u_varfil::TFileAclo* a : {st.Start, st.Zolang, st.Stop})
        if (a) VoegEenmaalToe(Logica(a).Sequensen, s);
      // The state is fresh here, so Index stays -1 and the sequence does not run after linking.
      MaakSequens(s);
    }
  }

  // Counting functions: their logical actions, outputs and formula counters.
  if (u_varfil::LijstTelf) {
    for (int i = 0; i < u_varfil::LijstTelf->Count(); ++i) {
      u_varfil::TFileTelf* t = u_varfil::LijstTelf->Records(i);
      TTelKoppeling& tk = TelKoppelingen[t];
      // Records the way back from an action to this counting function, once, even when several of
      // the lists below name the action.
      auto noem = [&](u_varfil::TFileAclo* a) {
        if (a) VoegEenmaalToe(Logica(a).Telfuncties, t);
      };
      // All four lists get the link back, but only the two toggle lists also fill Plus and Min
      // further down.
      for (const std::string* lijst : {&t->acloidplus, &t->acloidmin, &t->acloidtogplus, &t->acloidtogmin})
        for (int32_t id : Nummers(*lijst)) noem(ZoekAclo(id));
      noem(ZoekAclo(t->acloidreset));
      for (int32_t id : Nummers(t->acloidtogplus))
        if (u_varfil::TFileAclo* a = ZoekAclo(id)) tk.Plus.push_back(a);
      for (int32_t id : Nummers(t->acloidtogmin))
        if (u_varfil::TFileAclo* a = ZoekAclo(id)) tk.Min.push_back(a);
      for (size_t n = 0; n < 10; ++n) {
        u_varfil::TFileAclo* uit = ZoekAclo(t->resultacloid[n]);
        // Only an action of kind 0 can be an output, the same demand MaakSequens makes of a step.
        // Another kind is reported and its slot stays empty.
        if (uit && uit->actie != 0) {
          omgeving_->ToonMelding("Telfunctie \"" + t->omschrijving + "\" heeft een ongeldige logische actie als output!");
          uit = nullptr;
        }
        // The index is kept, so output n belongs to resultacloid[n] even when earlier slots are
        // empty.
        tk.Uitgangen[n] = uit;
        noem(uit);
      }
      if (t->waardebep == 16) {
        bool onbekend = false;
        for (size_t n = 0; n < 10; ++n) {
          // A slot with optie 0 is not in use, so its counter id is neither looked up nor
          // reported.
          if (t->optie[n] == 0) continue;
          tk.Telfuncties[n] = ZoekTelf(t->telfid[n]);
          // A slot with a constant of its own needs no counter.
          if (!tk.Telfuncties[n] && t->waarde[n] == 0) onbekend = true;
        }
        if (onbekend)
          omgeving_->ToonMelding("Telfunctie \"" + t->omschrijving + "\" gebruikt voor het rekenen een onbekende telfunctie!");
      }
      if (t->bloksel == 0)
        for (int32_t id : Nummers(t->blokken))
          if (u_varrdn::TBlok* b = model_.ZoekBlok(id)) tk.Blokken.push_back(b);
    }
  }

  // Loops of gates: a gate from which the gates that list it lead back to a
  // gate already on the path is not evaluated.
  std::map<const u_varfil::TFileAclo*, std::vector<u_varfil::TFileAclo*>> lezers;  // input -> gates
  for (int i = 0; i < aclos.Count(); ++i) {
    u_varfil::TFileAclo* g = aclos.Records(i);
    TLogicaStand& gk = Logica(g);
    // Every action starts out allowed, whatever its kind; the search below withdraws this only
    // from gates.
    gk.Actief = true;
    if (!IsGatePoort(g->actie)) continue;
    // Turns the links around, from an input to the gates that read it, because the search follows
    // a change in the direction in which it spreads.
    for (auto* lijst : {&gk.Ingangen, &gk.NegatieveIngangen})
      for (u_varfil::TFileAclo* in : *lijst) VoegEenmaalToe(lezers[in], g);
  }
  std::string regels;
  for (int i = 0; i < aclos.Count(); ++i) {
    u_varfil::TFileAclo* r = aclos.Records(i);
    if (!IsGatePoort(r->actie)) continue;
    // 1: on the path, 2: searched without a loop.
    std::map<const u_varfil::TFileAclo*, int> kleur;
    // Searches depth first from one gate. If A lists B and B lists A, the path from A runs to B
    // and back to A, which is still 1, so there is a loop. A gate that feeds such a loop from
    // outside is refused too, as its path leads into it; a gate that only reads from the loop is
    // not.
    std::function<bool(u_varfil::TFileAclo*)> heeftLus = [&](u_varfil::TFileAclo* huidig) {
      kleur[huidig] = 1;
      auto it = lezers.find(huidig);
      if (it != lezers.end())
        for (u_varfil::TFileAclo* g : it->second) {
          // A gate not seen before gets 0 from the map and is searched; one marked 2 is skipped,
          // so two paths that meet again are not taken for a loop.
          const int k = kleur[g];
          if (k == 1 || (k == 0 && heeftLus(g))) return true;
        }
      kleur[huidig] = 2;
      return false;
    };
    if (heeftLus(r)) {
      Logica(r).Actief = false;
      // Each line starts with a newline; the substr(1) in the message takes off the first.
      regels += "\n- " + r->omschrijving;
    }
  }
  if (!regels.empty())
    omgeving_->ToonMelding("In onderstaande logische acties wordt gebruik gemaakt van AND/OR acties. Door een onjuiste invoer "
                "kan er een oneindige loop ontstaan waar het programma geen raad mee weet.\n\nDe hier genoemde "
                "logische acties worden niet geactiveerd:\n" +
                regels.substr(1));

  // Switches of the layout overview that follow or show a logical action.
  if (const auto* elementen = omgeving_->BaanoverzichtElementen()) {
    for (::Wissels::TWisselPre* e : *elementen) {
      // The kind has to be tested first, because the static_cast below checks nothing itself.
      if (!e || e->GeefSoort() != ::Wissels::TElementSoort::Schakelaar) continue;
      auto* s = static_cast<::Wissels::TSchakelaar*>(e);
      // An action holds one switch of each sort, so when several switches name it the last in the
      // list stays linked.
      if (u_varfil::TFileAclo* a = s->LogActie > 0 ? ZoekAclo(s->LogActie) : nullptr) Logica(a).Schakelaar = s;
      if (u_varfil::TFileAclo* a = s->LogActieToon > 0 ? ZoekAclo(s->LogActieToon) : nullptr)
        Logica(a).IndicatieSchakelaar = s;
    }
  }
}

// Replaces all steps, but keeps the running position as far as it still fits. A step "12", Esc,
// "W", Esc, "500" becomes action 12 with the text "W500". Missing fields give an empty text, for
// which GeefStapWachttijd returns 1000.
void TLogischeActies::MaakSequens(u_varfil::TFileLseq* Sequens) {
  if (!Sequens) return;
  TSequensStand& st = SequensStanden[Sequens];
  st.Stappen.clear();
  for (const std::string& stap : Items(Sequens->sequens, '|')) {
    const std::vector<std::string> delen = Items(stap, kEsc);
    int64_t id = 0;
    u_varfil::TFileAclo* a = nullptr;
    if (!delen.empty() && LeesGetal(delen[0], id) && id >= INT32_MIN && id <= INT32_MAX)
      a = ZoekAclo(static_cast<int32_t>(id));
    // A refused step takes no place in the list, so Index counts the accepted steps and not the
    // items of the text. An empty item, as after a trailing '|', is logged here as well.
    if (!a || a->actie != 0) {
      omgeving_->SchrijfLog(kLogOverig, "Bij sequens \"" + Sequens->omschrijving + "\": foutieve/onjuiste logische actie");
      continue;
    }
    st.Stappen.push_back({(delen.size() > 1 ? delen[1] : std::string()) + (delen.size() > 2 ? delen[2] : std::string()), a});
  }
  st.Herbouwen = false;
  // A running sequence whose steps became fewer ends with the list.
  if (st.Index >= static_cast<int32_t>(st.Stappen.size())) st.Index = st.Stappen.empty() ? -1 : 0;
}

// ---- Loco-function rules ----

void TLogischeActies::KoppelLokFunctieRegels() {
  // Only adds links, and none twice: a rule taken from an action disappears only when
  // LogicaStanden is emptied.
  if (!u_varfil::LijstLofu || !u_varfil::LijstAclo) return;
  for (int i = 0; i < u_varfil::LijstLofu->Count(); ++i) {
    u_varfil::TFileLofu* regel = u_varfil::LijstLofu->Records(i);
    // An action to follow takes precedence: the rule's lists for on, off and toggle are then not
    // read.
    if (u_varfil::TFileAclo* volg = ZoekAclo(regel->aclo)) {
      VoegEenmaalToe(Logica(volg).LokRegels[0], regel);
      continue;
    }
    const std::string* lijsten[3] = {&regel->zetaan, &regel->zetuit, &regel->toggle};
    // Slot 0 is for following, hence m + 1. Each slot is one below the Modus that
    // ZetLokFunctieRegel expects: switching off is slot 2 and Modus 3.
    for (size_t m = 0; m < 3; ++m)
      for (int32_t id : Nummers(*lijsten[m]))
        if (u_varfil::TFileAclo* a = ZoekAclo(id)) VoegEenmaalToe(Logica(a).LokRegels[m + 1], regel);
  }
}

// Changes only states that already exist in LokRegelStanden; a loco or rule without an entry there
// gets none. Waarde matters for Modus 1 alone.
void TLogischeActies::ZetLokFunctieRegel(int Modus, bool Waarde, u_varfil::TFileLofu* Regel) {
  if (!Regel) return;
  for (u_lok::TLokRij* rij : model_.LokRijen) {
    if (!rij) continue;
    auto it = LokRegelStanden.find(rij->LokId);
    if (it == LokRegelStanden.end()) continue;
    // An empty block list lets the rule apply everywhere. Otherwise the loco's current block must
    // be in it, and a loco without a current block is passed over.
    if (!Regel->blokken.empty()) {
      u_varrdn::TBlok* blok = u_lok::GeefHuidigBlok(rij);
      if (!blok || U_basis::ZoekItem(Regel->blokken, std::to_string(blok->Id)) == 0) continue;
    }
    for (auto& [id, stand] : it->second) {
      if (id != Regel->id) continue;
      switch (Modus) {
        case 1: stand = Waarde ? 1 : 0; break;
        case 2: stand = 1; break;
        case 3: stand = 0; break;
        case 4: stand = stand ? 0 : 1; break;
        default: break;
      }
    }
  }
}

// ---- Loading and teardown ----

void TLogischeActies::BijwerkenTreintypeLijsten() {
  // 1. Every logical action: its start value (0 none, 1 the stored value,
  // 2/4 true/false at loading, only before the first start of communication,
  // 3/5 true/false at every load), the run records it watches by its list of
  // loco ids, and its switches let go (step 2 links them again).
  if (u_varfil::LijstAclo)
    for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
      u_varfil::TFileAclo* actie = u_varfil::LijstAclo->Records(i);
      switch (actie->startwaarde) {
        case 2: if (VoorEersteStart) actie->waarde = true; break;
        case 4: if (VoorEersteStart) actie->waarde = false; break;
        case 3: actie->waarde = true; break;
        case 5: actie->waarde = false; break;
        default: break;
      }
      std::vector<u_lok::TLokRij*> lokken;
      for (const std::string& item : platform::Splits(actie->locomotief, ','))
        if (const std::optional<int> id = KoppelenGetal(item))
          if (u_lok::TLokRij* rij = model_.ZoekLok(*id)) lokken.push_back(rij);
      u_lok::ZetBewaakteLokken(*actie, lokken);
      // Uses find and not Logica(), so that letting go of the switches makes no entry for an
      // action that has none.
      if (auto it = LogicaStanden.find(actie); it != LogicaStanden.end())
        it->second.Schakelaar = it->second.IndicatieSchakelaar = nullptr;
    }

  // 2. The switches of the layout overview: one that sets a logical action
  // follows it; else one that names an action to show shows it.
  if (const auto* elementen = omgeving_->BaanoverzichtElementen())
    for (::Wissels::TWisselPre* e : *elementen) {
      if (!e || e->GeefSoort() != ::Wissels::TElementSoort::Schakelaar) continue;
      auto* s = static_cast<::Wissels::TSchakelaar*>(e);
      // LogActie goes first: a switch that has both ids is linked here only as the one that
      // follows.
      if (s->LogActie >= 1) {
        if (u_varfil::TFileAclo* a = u_varfil::ZoekRecord(s->LogActie, u_varfil::LijstAclo)) Logica(a).Schakelaar = s;
      } else if (s->LogActieToon != 0) {
        if (u_varfil::TFileAclo* a = u_varfil::ZoekRecord(s->LogActieToon, u_varfil::LijstAclo))
          Logica(a).IndicatieSchakelaar = s;
      }
    }

  // 3. Road crossings: the blocks they cover start dark and follow them.
  // The switch-off action is looked up by id whenever the lights step.
  if (u_varfil::LijstKpnt)
    for (int i = 0; i < u_varfil::LijstKpnt->Count(); ++i) {
      u_varfil::TFileKpnt* k = u_varfil::LijstKpnt->Records(i);
      for (int32_t id : {k->blokid1, k->blokid2, k->blokid3, k->blokid4}) {
        if (id < 1) continue;
        if (u_varrdn::TBlok* b = model_.ZoekBlok(id)) {
          b->ZetSeinStand(0);
          // A block refers to a single crossing, so if two records name the same block the later
          // one keeps it.
          b->Overweg = k;
        }
      }
    }
}

// Sets the counters to 0 and drops the sequence positions, so BewaarTelfuncties and
// BewaarSequensen must have run before it if those values are to be kept. The value of a logical
// action is left as it is.
void TLogischeActies::WisLooptijd() {
  auto elk = [](const auto& lijst, auto&& doe) {
    if (lijst)
      for (int i = 0; i < lijst->Count(); ++i) doe(*lijst->Records(i));
  };
  elk(u_varfil::LijstLseq, [](u_varfil::TFileLseq& s) { s.loop = {}; });
  elk(u_varfil::LijstAclo, [](u_varfil::TFileAclo& a) { a.loop = {}; });
  elk(u_varfil::LijstTelf, [](u_varfil::TFileTelf& t) {
    t.huidig = 0;
    t.bijwerken = false;
    t.loop = {};
  });
  SequensStanden.clear();
  LogicaStanden.clear();
  TelKoppelingen.clear();
}

// ---- Run state ----

void TLogischeActies::BewaarLogischeActies() {
  // The states live in the logical-action table itself.
  if (*bronnen_.DatabaseHersteld || !u_varfil::LijstAclo) return;
  // A failed write reaches the caller as an exception, so a caller that has more to save must
  // catch it.
  if (!u_varfil::SchrijfAlleAclo()) throw std::runtime_error("De logische acties konden niet worden geschreven");
}

void TLogischeActies::BewaarTelfuncties() {
  if (!u_varfil::LijstTelf) return;
  for (int i = 0; i < u_varfil::LijstTelf->Count(); ++i) {
    const u_varfil::TFileTelf* t = u_varfil::LijstTelf->Records(i);
    if (!t->saveuitkomst) continue;
    u_varfilbaan::SchrijfTels({t->id, t->huidig});
  }
}

void TLogischeActies::BewaarSequensen() {
  if (!u_varfil::LijstLseq) return;
  for (int i = 0; i < u_varfil::LijstLseq->Count(); ++i) {
    const u_varfil::TFileLseq* s = u_varfil::LijstLseq->Records(i);
    auto it = SequensStanden.find(s);
    // A sequence that is not running writes no line; the lack of one is what tells that it stood
    // still.
    if (it == SequensStanden.end() || it->second.Index < 0) continue;
    const TSequensStand& st = it->second;
    // The record has 32 bits for the wait, so a larger value is limited and does not wrap:
    // 3000000000 is written as 2147483647.
    const int64_t rest = std::clamp<int64_t>(st.Resterend, INT32_MIN, INT32_MAX);
    u_varfilbaan::SchrijfSseq({s->id, static_cast<int32_t>(rest), st.Index, st.StopMerk});
  }
}

void TLogischeActies::HerstelTelfunctie(const u_varfilbaan::TFileTels& Rec) {
  // The windows get a message only when the value really differs, and an id whose counter no
  // longer exists is ignored.
  if (u_varfil::TFileTelf* t = ZoekTelf(Rec.TellerId); t && t->huidig != Rec.Waarde) {
    t->huidig = Rec.Waarde;
    u_vensterfabriek::MeldKindWindows(bronnen_.Venster, "f_telu", u_vensterfabriek::WM_VerversTeller, t->id);
  }
}

void TLogischeActies::HerstelSequens(const u_varfilbaan::TFileSseq& Rec) {
  u_varfil::TFileLseq* s = u_varfil::ZoekRecord(Rec.SequensId, u_varfil::LijstLseq);
  if (!s) return;
  // The steps must have been built by KoppelLogischeTabellen before this; with an empty step list
  // every saved position is refused below.
  TSequensStand& st = SequensStanden[s];
  // A step the (edited) sequence no longer has leaves it stopped.
  if (Rec.Stap < 0 || Rec.Stap >= static_cast<int32_t>(st.Stappen.size())) {
    st.Index = -1;
    st.Resterend = 0;
    st.StopMerk = false;
    return;
  }
  st.Index = Rec.Stap;
  st.Resterend = Rec.WachtTijd;
  st.StopMerk = Rec.Vlag;
  // The countdown goes on from this moment. With an older tick, the time before the restore would
  // be taken off the remaining wait.
  st.LaatsteTick = u_varia::TickNu;
}

}  // namespace u_logica
